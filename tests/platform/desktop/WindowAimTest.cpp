// In the game window, under a private X display: in a commando level the mouse is captured, the
// crosshair is drawn on the enemy's chest the player aims at, and a click of the left button hits
// that chest; the pause key frees the mouse again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

#include "game/Setup.h"
#include "game/commando/GameController.h"
#include "platform/desktop/Presenter.h"
#include "platform/desktop/TestDisplay.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/MouseLook.h"
#include "platform/script/ScriptRunner.h"
#include "platform/touch/TouchControls.h"
#include "support/Harness.h"

namespace {

TEST(WindowAim, AClickWithTheCrosshairOnAnEnemysChestHitsIt) {
  std::unique_ptr<desktop::VirtualDisplay> display;
  REQUIRE_TEST_DISPLAY(display);
  harness::Harness h;
  engine::Engine& e = h.engine();
  game::setUpEngine(e, std::filesystem::path(GAME_SOURCE_DIR) / "content");
  desktop::PresenterOptions options;
  options.window.vsync = false;
  options.audio = false;
  desktop::Presenter window(e, options);
  game::startFirstScene(e);
  std::ostringstream err;
  ASSERT_EQ(script::runScript(e,
                              "set ShowcutScene 1\nset Level 0\nset Mode 1\nset SelectedGunIndex 15\n"
                              "load Smokefactory\nwait frames 1",
                              err),
            0)
      << err.str();
  // The companion stays away: its shots would set the enemies moving before the click.
  e.find("GameController")->get<game::GameController>()->CompanionAi = {};
  ASSERT_EQ(script::runScript(e, "wait 2.5", err), 0) << err.str();
  ASSERT_TRUE(touch::controls(e)->cursorLocked());

  // The nearest enemy of the level whose chest the camera sees.
  engine::Vec3 eye = engine::Camera::main(e)->transform().position();
  engine::SceneObject* chest = nullptr;
  for (engine::SceneObject* enemy : e.find("Level0")->transform.children()) {
    engine::SceneObject* part = enemy->findChild("Chest");
    engine::Vec3 at = part->transform.transformPoint(part->get<engine::BoxCollider>()->center);
    auto hit = e.service<engine::PhysicsWorld>()->linecast(
        eye, at, engine::LayerMask{(1u << 0) | (1u << 1) | (1u << 13)});
    if (hit && &hit->collider->object() == part) {
      chest = part;
      break;
    }
  }
  ASSERT_NE(chest, nullptr);
  e.findFirst<kit::MouseLook>()->lookToward(
      chest->transform.transformPoint(chest->get<engine::BoxCollider>()->center));
  for (int i = 0; i < 3; ++i) {
    h.frames(1);
    window.draw();
  }

  // The crosshair is drawn over the chest.
  engine::Vec2 screen = engine::UiScreen::sizeOf(e);
  engine::Vec2 crosshair =
      e.find("Crosshair")->get<engine::RectTransform>()->anchoredPosition + screen * 0.5f;
  auto drawnAt = engine::Camera::main(e)->worldToScreen(
      chest->transform.transformPoint(chest->get<engine::BoxCollider>()->center), screen);
  ASSERT_TRUE(drawnAt);
  EXPECT_NEAR(crosshair.x, drawnAt->x, 4);
  EXPECT_NEAR(crosshair.y, drawnAt->y, 4);

  std::vector<std::string> struck;
  auto report = kit::HitBox::hitReport;
  kit::HitBox::hitReport = [&](kit::HitBox& box) {
    struck.push_back(box.object().name);
    if (report) report(box);
  };
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&click);
  window.pollEvents();
  h.frames(2);
  window.draw();
  click.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&click);
  window.pollEvents();
  h.frames(1);
  EXPECT_EQ(struck, std::vector<std::string>{"Chest"});

  // Esc pauses, and the mouse points again for the pause screen.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&key);
  window.pollEvents();
  h.frames(2);
  EXPECT_EQ(e.time().timeScale, 0);
  EXPECT_FALSE(touch::controls(e)->cursorLocked());
}

}  // namespace
