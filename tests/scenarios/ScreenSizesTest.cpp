// A commando level and a sniper mission on a phone and on a wide monitor: the HUD is laid out for
// 1280x720 and scaled to the screen, the crosshair still stands on the screen where the gun points,
// and the sniper panels hold their buttons on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/kit/CrosshairPlacer.h"
#include "platform/kit/PlayerController.h"
#include "platform/touch/ControlLayout.h"
#include "platform/touch/LookArea.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/TouchButton.h"
#include "scenarios/ScenarioHarness.h"
#include "scenarios/sniper/SniperScript.h"

TEST(ScreenSizes, TheCrosshairStandsWhereTheGunPointsOnAnyScreen) {
  for (auto [w, h] : {std::pair{800, 480}, std::pair{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    scenario::ScenarioHarness game;
    engine::UiScreen::of(game.engine()).setSize(w, h);
    ASSERT_EQ(
        game.run("set ShowcutScene 1\nset Level 0\nset Mode 1\nset SelectedGunIndex 15\nload Smokefactory\n"
                 "wait 1\n"),
        0)
        << game.errors();
    // The gun points off the middle of the view, so the crosshair is away from the screen's centre.
    auto* gun = game.engine().find("Weapon Pivot V Bob")->child(15)->get<game::WeaponBehavior>();
    gun->gunAnglesTarget = {-2, 3, 0};
    ASSERT_EQ(game.run("wait 1\n"), 0) << game.errors();
    auto* placer = game.engine().findFirst<kit::CrosshairPlacer>();
    auto* player = game.engine().findFirst<kit::PlayerController>();
    ASSERT_TRUE(placer && player);
    kit::AimLine line = player->lookLine();
    auto want = engine::Camera::main(game.engine())
                    ->worldToScreen(line.origin + line.direction * placer->distance,
                                    {static_cast<float>(w), static_cast<float>(h)});
    ASSERT_TRUE(want);
    engine::Vec2 at = placer->get<engine::RectTransform>()->screenRect().center();
    ASSERT_GT(std::abs(want->x - static_cast<float>(w) * 0.5f), 10);
    EXPECT_NEAR(at.x, want->x, 1);
    EXPECT_NEAR(at.y, want->y, 1);
    // The HUD fits: the pause button lies on the screen in its corner, whole.
    engine::ScreenRect pause = game.engine().find("PauseGame")->get<engine::RectTransform>()->screenRect();
    EXPECT_GE(pause.x, 0);
    EXPECT_LE(pause.y + pause.height, static_cast<float>(h));
  }
}

namespace {

std::string describe(const engine::ScreenRect& r) {
  // Appended to one string: GCC 12 takes the inserts inside operator+ for copies of impossible sizes.
  std::string text = "(";
  text.append(std::to_string(r.x)).append(", ").append(std::to_string(r.y)).append(", ");
  text.append(std::to_string(r.width)).append(" x ").append(std::to_string(r.height)).append(")");
  return text;
}

}  // namespace

// What stays on the screen through a level (its controls, bars and labels, in every state they
// switch between) leaves the middle 60 % x 60 % to the fight, and every target is thumb sized:
// 48 dp, 72 pixels on an 800x480 phone.
TEST(ScreenSizes, TheHudLeavesTheMiddleClearAndEveryTargetIsThumbSized) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 480}, std::pair{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    scenario::ScenarioHarness game;
    engine::UiScreen::of(game.engine()).setSize(w, h);
    ASSERT_EQ(game.run("set ShowcutScene 1\nset Level 0\nset Mode 1\nload Smokefactory\nwait 0.5\n"), 0)
        << game.errors();
    auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    const engine::ScreenRect middle = touch::middleOf({fw, fh});
    const float thumb = 72.0f * std::min(fw / 800, fh / 480);
    engine::SceneObject* safe = game.engine().find("Safe Area");
    ASSERT_NE(safe, nullptr);
    int targets = 0;
    std::function<void(engine::SceneObject&)> visit = [&](engine::SceneObject& o) {
      for (std::size_t i = 0; o.child(i); ++i) visit(*o.child(i));
      if (o.get<touch::LookArea>()) return;  // a zone the view turns in: nothing is drawn there
      engine::ScreenRect r = engine::frameOf(o).onScreen();
      if (auto* stick = o.get<touch::MoveStick>()) r = stick->base();  // drawn at rest, its zone is not
      const auto* image = o.get<engine::Image>();
      bool target = o.get<engine::Button>() || o.get<touch::TouchButton>();
      bool drawn =
          target || o.get<engine::Text>() || o.get<touch::MoveStick>() || (image && image->color.a > 0);
      if (!drawn) return;
      EXPECT_FALSE(touch::overlaps(r, middle)) << o.name << " at " << describe(r);
      if (!target && !o.get<touch::MoveStick>()) return;
      ++targets;
      EXPECT_GE(std::min(r.width, r.height), thumb) << o.name << " at " << describe(r);
    };
    visit(*safe);
    EXPECT_GE(targets, 20);  // the controls, the weapon bar and the top bar's buttons were all seen
  }
}

TEST(ScreenSizes, TheSniperPanelsHoldTheirButtonsOnTheScreen) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 480}, std::pair{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    scenario::ScenarioHarness game;
    engine::UiScreen::of(game.engine()).setSize(w, h);
    ASSERT_EQ(game.run(snipertest::enterMission(0)), 0) << game.errors();
    const engine::ScreenRect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    auto inside = [](const engine::ScreenRect& in, const engine::ScreenRect& out) {
      return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.width <= out.x + out.width + 0.5f &&
             in.y + in.height <= out.y + out.height + 0.5f;
    };
    for (const char* name : {"Mission Panel", "Pause Panel", "Mission Failed Panel", "gameCompletePanel"}) {
      engine::SceneObject* panel = nullptr;
      for (engine::SceneObject* o : game.engine().allObjects())
        if (o->name == name) panel = o;
      ASSERT_NE(panel, nullptr) << name;
      panel->setActive(true);
      engine::ScreenRect box = engine::frameOf(*panel).onScreen();
      EXPECT_TRUE(inside(box, screen)) << name << " at " << describe(box);
      std::vector<engine::Button*> buttons;
      panel->getAllInChildren(buttons);
      EXPECT_FALSE(buttons.empty()) << name;
      for (engine::Button* b : buttons) {
        engine::ScreenRect r = engine::frameOf(b->object()).onScreen();
        EXPECT_TRUE(inside(r, box)) << name << "/" << b->object().name << " at " << describe(r);
      }
      panel->setActive(false);
    }
  }
}
