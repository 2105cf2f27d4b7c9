// The game window under a private X display with software GL: the main menu's pixels show what the
// scene holds (its pictures too), a click at a button's centre presses it (and the ad on show keeps
// clicks until it is closed), a held key walks the player; in a level an enemy under the crosshair
// covers it, the scope darkens the corners, the banners leave the crosshair clear, the on-screen
// controls give way to the keys until a finger comes back, and the keys are hinted once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "game/Setup.h"
#include "platform/desktop/Presenter.h"
#include "platform/desktop/TestDisplay.h"
#include "platform/desktop/UiDrawer.h"
#include "platform/desktop/UiWalk.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ShapeRenderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScopeOverlay.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/touch/TouchButton.h"
#include "platform/script/ScriptRunner.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace {

using engine::Color;
using engine::ScreenRect;

struct Pixels {
  std::vector<unsigned char> rgba;
  int width = 0, height = 0;
  // Screen pixels, origin bottom left, as the UI lays out.
  // A point off the frame reads as no colour at all, which matches nothing.
  Color at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1, 1};
    const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
};

bool near(Color a, Color b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult looksLike(Color seen, Color expected) {
  if (near(seen, expected, 2.5f / 255)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << seen.r << ", " << seen.g << ", " << seen.b << ") is not (" << expected.r << ", "
         << expected.g << ", " << expected.b << ")";
}

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override { REQUIRE_TEST_DISPLAY(display_); }

  void open() {
    desktop::PresenterOptions o;
    o.window.vsync = false;
    o.audio = false;
    window = std::make_unique<desktop::Presenter>(h.engine(), o);
  }

  // The shipped game, past its splash, on the main menu.
  void startAtMainMenu() {
    game::setUpEngine(h.engine(), std::filesystem::path(GAME_SOURCE_DIR) / "content");
    open();
    game::startFirstScene(h.engine());
    for (int i = 0; i < 600 && h.engine().scene().name() != "MainMenu"; ++i) h.frames(1);
    ASSERT_EQ(h.engine().scene().name(), "MainMenu");
    h.frames(2);
  }

  // The first commando level with the opening cut scene marked as seen: the player in control.
  void enterMap() {
    game::setUpEngine(h.engine(), std::filesystem::path(GAME_SOURCE_DIR) / "content");
    open();
    game::startFirstScene(h.engine());
    std::ostringstream err;
    ASSERT_EQ(script::runScript(h.engine(), "set ShowcutScene 1\nset Level 0\nset Mode 1\nload Smokefactory\nwait 0.5",
                                err),
              0)
        << err.str();
  }

  Pixels drawn() {
    window->draw();
    Pixels p;
    window->readFrame(p.rgba, p.width, p.height);
    return p;
  }

  ScreenRect rectOf(const char* name) {
    engine::SceneObject* o = h.engine().find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? engine::frameOf(*o).onScreen() : ScreenRect{};
  }

  // SDL's window coordinates run from the top.
  void push(Uint32 type, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = window->height() - 1 - static_cast<int>(at.y);
    SDL_PushEvent(&e);
  }

  // A finger's tap at the top middle of the screen, clear of every control, read by the window.
  void tapFinger() {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 1;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.05f;
    SDL_PushEvent(&finger);
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    window->pollEvents();
  }

  std::unique_ptr<desktop::VirtualDisplay> display_;
  harness::Harness h;
  std::unique_ptr<desktop::Presenter> window;
};

TEST_F(GameWindow, TheMainMenuShowsItsBackgroundButtonsAndLabels) {
  ASSERT_NO_FATAL_FAILURE(startAtMainMenu());
  Pixels frame = drawn();
  ASSERT_EQ(frame.width, 1280);
  ASSERT_EQ(frame.height, 720);

  // The camera's clear colour, the sky over the menus' backdrop, at a point of the left half that no
  // image or label covers.
  const engine::Camera* camera = engine::Camera::main(h.engine());
  ASSERT_NE(camera, nullptr);
  desktop::UiWalk walk;
  const std::vector<desktop::UiElement>& elements = walk.walk(h.engine());
  bool checked = false;
  for (int y = 40; y < 720 && !checked; y += 37)
    for (int x = 20; x < 640 && !checked; x += 41) {
      engine::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
      auto paints = [&](const desktop::UiElement& e) {
        return e.frame.placed && e.frame.onScreen().contains(p) &&
               (e.object->get<engine::Image>() || e.object->get<engine::Text>());
      };
      if (std::none_of(elements.begin(), elements.end(), paints)) checked = looksLike(frame.at(x, y), camera->clearColor);
    }
  EXPECT_TRUE(checked) << "the menu leaves no sky to see";

  // The Play button's colour inside its rectangle, its label's colour among the pixels of the label.
  ScreenRect play = rectOf("Play");
  engine::SceneObject* button = h.engine().find("Play");
  ASSERT_NE(button, nullptr);
  // Inside the rounded corners and left of the label: the face, tinted by the image's colour.
  EXPECT_TRUE(near(frame.at(static_cast<int>(play.x) + 14, static_cast<int>(play.center().y)),
                   button->get<engine::Image>()->color, 0.12f));
  const engine::Text* label = button->getInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  ScreenRect text = engine::frameOf(label->object()).onScreen();
  int inked = 0;
  for (int y = static_cast<int>(text.y); y < static_cast<int>(text.y + text.height); ++y)
    for (int x = static_cast<int>(text.x); x < static_cast<int>(text.x + text.width); ++x)
      inked += near(frame.at(x, y), label->color, 0.1f);
  EXPECT_GT(inked, 100) << "the label '" << label->text << "' shows too few pixels of its colour";

  // The screenshot is that frame as a PNG of its size.
  harness::TempDir dir;
  ASSERT_EQ(window->screenshot(dir / "menu.png"), "");
  std::ifstream png(dir / "menu.png", std::ios::binary);
  std::string head(24, '\0');
  png.read(head.data(), 24);
  EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
  auto bigEndian = [&](int at) {
    return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(bigEndian(16), 1280);
  EXPECT_EQ(bigEndian(20), 720);
}

// Every menu stands on the one shared diorama, and it costs a frame at most twenty draws.
TEST_F(GameWindow, TheMenusBackdropIsOneSharedModelOfAtMostTwentyDraws) {
  ASSERT_NO_FATAL_FAILURE(startAtMainMenu());
  auto scenesCalls = [&] {
    window->draw();
    return window->stats().calls;
  };
  engine::SceneObject* backdrop = h.engine().find("Backdrop");
  ASSERT_NE(backdrop, nullptr);
  h.frames(2);
  int with = scenesCalls();
  backdrop->setActive(false);
  h.frames(2);
  int without = scenesCalls();
  EXPECT_GT(with, without);
  EXPECT_LE(with - without, 20);
  const std::string shared = backdrop->get<engine::MeshRenderer>()->model;
  for (const char* scene : {"ModeSelection", "LevelSelection", "GunStore", "GunSelection", "CharacterSelection",
                            "CharacterSelect"}) {
    h.engine().loadScene(scene);
    h.frames(1);
    ASSERT_EQ(h.engine().scene().name(), scene);
    engine::SceneObject* b = h.engine().find("Backdrop");
    ASSERT_NE(b, nullptr) << scene;
    EXPECT_EQ(b->get<engine::MeshRenderer>()->model, shared) << scene;
  }
}

TEST_F(GameWindow, AResizedWindowLaysTheUiOutAgain) {
  ASSERT_NO_FATAL_FAILURE(startAtMainMenu());
  ScreenRect before = rectOf("Play");
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 960, 640);
  for (int i = 0; i < 50 && window->width() != 960; ++i) {
    SDL_Delay(10);
    window->pollEvents();
  }
  ASSERT_EQ(window->width(), 960);
  ASSERT_EQ(window->height(), 640);
  // Narrower than the 1280 the screens are made for: laid out 1280 wide and shrunk to fit, so
  // nothing is cut off at the sides (a clipped 960 layout would lose the menu's left edge).
  EXPECT_FLOAT_EQ(window->uiScale(), 0.75f);
  EXPECT_EQ(engine::UiScreen::sizeOf(h.engine()), (engine::Vec2{1280, 853}));
  h.frames(1);
  Pixels frame = drawn();
  EXPECT_EQ(frame.width, 960);
  ScreenRect play = rectOf("Play");
  EXPECT_NE(play, before);
  Color face = h.engine().find("Play")->get<engine::Image>()->color;
  // Both ends of the face, inside its rounded corners.
  for (engine::Vec2 end : {engine::Vec2{play.x + 14, play.center().y}, {play.x + play.width - 14, play.center().y}}) {
    EXPECT_TRUE(near(frame.at(static_cast<int>(end.x * 0.75f), static_cast<int>(end.y * 0.75f)), face, 0.12f));
  }
}

TEST_F(GameWindow, AClickPressesTheButtonUnderItOnceTheAdOnShowIsClosed) {
  ASSERT_NO_FATAL_FAILURE(startAtMainMenu());
  std::ostringstream err;
  ASSERT_EQ(
      script::runScript(h.engine(),
                        "call AdManager AdManager.ShowSequence 3\nwait 0.5\nexpect log Ad on screen", err),
      0)
      << err.str();
  ScreenRect play = rectOf("Play");
  auto click = [&](engine::Vec2 at) {
    push(SDL_MOUSEBUTTONDOWN, at);
    push(SDL_MOUSEBUTTONUP, at);
    window->pollEvents();
    h.frames(2);
  };

  // The ad covers the menu and keeps its clicks.
  Color under = drawn().at(static_cast<int>(play.x) + 3, static_cast<int>(play.y) + 3);
  EXPECT_LT(under.r + under.g + under.b, 0.3f);
  click(play.center());
  EXPECT_EQ(h.engine().scene().name(), "MainMenu");

  click(desktop::UiDrawer::adCloseBox(window->width(), window->height()).center());
  EXPECT_TRUE(h.logged("Ad closed"));
  drawn();
  click(play.center());
  EXPECT_EQ(h.engine().scene().name(), "ModeSelection");
}

TEST_F(GameWindow, AHeldKeyWalksThePlayerThroughTheMap) {
  ASSERT_NO_FATAL_FAILURE(enterMap());
  kit::PlayerWalker* walker = h.engine().findFirst<kit::PlayerWalker>();
  ASSERT_NE(walker, nullptr);
  engine::Transform& player = walker->object().transform;
  engine::Vec3 start = player.position(), ahead = player.forward();

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&key);
  window->pollEvents();
  for (int i = 0; i < 30; ++i) {
    h.frames(1);
    window->draw();
  }
  engine::Vec3 walked = player.position() - start;
  EXPECT_GT(engine::dot(walked, ahead), 1.0f);  // half a second at walking speed, forwards

  key.type = SDL_KEYUP;
  SDL_PushEvent(&key);
  window->pollEvents();
  h.frames(2);
  engine::Vec3 stopped = player.position();
  h.frames(10);
  EXPECT_LT(engine::distance(player.position(), stopped), 0.1f);
}

TEST_F(GameWindow, AMenuImageDrawsItsPicture) {
  ASSERT_NO_FATAL_FAILURE(startAtMainMenu());
  // The coin picture: a gold disc, its middle marked with a darker gold sign.
  ScreenRect coin = rectOf("CoinIcon");
  Pixels frame = drawn();
  Color rim = frame.at(static_cast<int>(coin.x + coin.width * 0.2f), static_cast<int>(coin.center().y));
  EXPECT_GT(rim.r, 0.75f);
  EXPECT_GT(rim.g, 0.55f);
  EXPECT_LT(rim.b, 0.4f);
  Color corner = frame.at(static_cast<int>(coin.x + 1), static_cast<int>(coin.y + 1));  // outside the disc
  EXPECT_FALSE(near(corner, rim, 0.2f));
}

TEST_F(GameWindow, APictureTurnsWithItsObject) {
  ASSERT_NO_FATAL_FAILURE(startAtMainMenu());
  // The coin's shine sits up and left of its middle; half a turn puts it down and right.
  ScreenRect coin = rectOf("CoinIcon");
  auto spot = [&](float u, float v) {
    return engine::Vec2{coin.x + coin.width * u, coin.y + coin.height * v};
  };
  engine::Vec2 shine = spot(0.33f, 0.76f), opposite = spot(0.67f, 0.24f);
  Pixels upright = drawn();
  h.engine().find("CoinIcon")->transform.setLocalEulerAngles({0, 0, 180});
  Pixels turned = drawn();
  auto at = [](const Pixels& p, engine::Vec2 v) { return p.at(static_cast<int>(v.x), static_cast<int>(v.y)); };
  ASSERT_FALSE(near(at(upright, shine), at(upright, opposite), 0.1f));
  EXPECT_TRUE(near(at(turned, opposite), at(upright, shine), 0.1f));
  EXPECT_TRUE(near(at(turned, shine), at(upright, opposite), 0.1f));
}

TEST_F(GameWindow, AnEnemyUnderTheCrosshairCoversItsMiddleWithItsBody) {
  ASSERT_NO_FATAL_FAILURE(enterMap());
  engine::Engine& e = h.engine();
  kit::NpcBrain* npc = e.findFirst<kit::NpcBrain>();
  engine::Camera* cam = engine::Camera::main(e);
  ASSERT_TRUE(npc && cam);
  // Painted a colour nothing else in the level has, standing six metres down the view.
  const Color body{1, 0, 1, 1};
  std::vector<engine::ShapeRenderer*> shapes;
  npc->object().getAllInChildren<engine::ShapeRenderer>(shapes);
  for (engine::ShapeRenderer* r : shapes) r->material().setColor("_Color", body);
  std::vector<engine::MeshRenderer*> meshes;
  npc->object().getAllInChildren<engine::MeshRenderer>(meshes);
  for (engine::MeshRenderer* r : meshes) {
    r->materials.resize(r->loaded() ? r->loaded()->materials.size() : 0);
    for (engine::Material& m : r->materials) m.setColor("_Color", body);
  }
  const engine::Transform& view = cam->object().transform;
  engine::Vec3 at = view.position() + view.forward() * 6;
  npc->object().transform.setPosition({at.x, at.y - 1.2f, at.z});
  h.frames(1);
  npc->object().transform.setPosition({at.x, at.y - 1.2f, at.z});
  Pixels frame = drawn();
  engine::Vec2 middle = rectOf("Crosshair").center();
  Color seen = frame.at(static_cast<int>(middle.x), static_cast<int>(middle.y));
  EXPECT_GT(seen.r, 0.2f) << seen.r << " " << seen.g << " " << seen.b;
  EXPECT_GT(seen.b, 0.2f);
  EXPECT_LT(seen.g, seen.r * 0.35f);
  EXPECT_NEAR(seen.r, seen.b, 0.12f);
}

TEST_F(GameWindow, TheScopeDarkensTheCornersAndLeavesTheMiddleClear) {
  ASSERT_NO_FATAL_FAILURE(enterMap());
  engine::Engine& e = h.engine();
  auto brightness = [](Color c) { return (c.r + c.g + c.b) / 3; };
  Pixels before = drawn();
  engine::SceneObject* hud = e.find("HUD");
  ASSERT_NE(hud, nullptr);
  engine::SceneObject& scope = e.createObject("Scope", hud);
  auto& rect = scope.add<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  scope.add<engine::ScopeOverlay>();
  Pixels after = drawn();
  for (auto [x, y] : {std::pair{4, 4}, {1275, 4}, {4, 715}, {1275, 715}}) {
    EXPECT_LT(brightness(after.at(x, y)), 0.05f) << x << ", " << y;
    EXPECT_GT(brightness(before.at(x, y)) - brightness(after.at(x, y)), 0.15f) << x << ", " << y;
  }
  // Just off the reticle's lines in the middle the view shows as it was.
  EXPECT_TRUE(near(after.at(660, 380), before.at(660, 380), 0.08f));
}

TEST_F(GameWindow, TheBannersLeaveTheCrosshairAndWhatItAimsAtClear) {
  ASSERT_NO_FATAL_FAILURE(enterMap());
  // Held still, so only the banners change what is drawn.
  h.engine().time().timeScale = 0;
  h.frames(2);
  Pixels before = drawn();
  // Every banner at once: a kill with a head shot and its coins, low ammo, a fallen partner, the end.
  engine::SceneObject* hud = h.engine().find("HUD");
  ASSERT_NE(hud, nullptr);
  for (const char* name : {"Coins500", "LowAmmo", "CompanionDeatheffect", "Kill Effect 2", "HeadshotImage",
                           "VictoryEffect"}) {
    engine::SceneObject* banner = hud->findChild(name);
    ASSERT_NE(banner, nullptr) << name;
    banner->setActive(true);
  }
  h.frames(1);
  Pixels after = drawn();
  engine::Vec2 middle = rectOf("Crosshair").center();
  auto changed = [&](int fromY, int toY) {
    int n = 0;
    for (int y = fromY; y <= toY; y += 2)
      for (int x = static_cast<int>(middle.x) - 70; x <= static_cast<int>(middle.x) + 70; x += 2)
        if (!near(after.at(x, y), before.at(x, y), 0.02f)) ++n;
    return n;
  };
  int cy = static_cast<int>(middle.y);
  // The crosshair at its widest and a body's width round it stay as they were...
  EXPECT_EQ(changed(cy - 60, cy + 60), 0);
  // ...while the banners show above and below.
  EXPECT_GT(changed(cy + 70, cy + 280), 0);
  EXPECT_GT(changed(cy - 230, cy - 70), 0);
}

TEST_F(GameWindow, TheKeysAreHintedOnceTheFirstTimeThePlayerTakesToThem) {
  ASSERT_NO_FATAL_FAILURE(enterMap());
  h.engine().time().timeScale = 0;  // the view holds still; the hint's clock runs unscaled
  h.frames(2);
  // On the hint's strip, left of the middle: clear of the controls, under the line's letters.
  auto strip = [&] {
    Pixels p = drawn();
    return p.at(p.width / 2 - 250, 99);
  };
  auto key = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&e);
    window->pollEvents();
  };
  Color plain = strip();
  key(SDL_KEYDOWN);
  h.frames(1);
  EXPECT_FALSE(near(strip(), plain, 0.05f)) << "the hint shows on the first key";
  key(SDL_KEYUP);
  h.advance(9);
  EXPECT_TRUE(near(strip(), plain, 0.02f)) << "and goes after a while";
  // A finger brings the controls back; the keys again hide them without a second hint.
  tapFinger();
  ASSERT_FALSE(window->touchControlsHidden());
  key(SDL_KEYDOWN);
  h.frames(1);
  EXPECT_TRUE(window->touchControlsHidden());
  EXPECT_TRUE(near(strip(), plain, 0.02f));
  key(SDL_KEYUP);
}

TEST_F(GameWindow, OnScreenControlsGiveWayToTheKeysAndComeBackForAFinger) {
  ASSERT_NO_FATAL_FAILURE(enterMap());
  engine::Engine& e = h.engine();
  touch::TouchButton* fire = nullptr;
  for (touch::TouchButton* b : e.findAll<touch::TouchButton>())
    if (b->control == touch::Control::Fire) fire = b;
  ASSERT_NE(fire, nullptr);
  engine::Vec2 at = engine::frameOf(fire->object()).onScreen().center();
  // Just inside the face's top corner: clear of its icon, its word and the hint of the keys.
  at = at + engine::Vec2{40, 40};
  auto face = [&] {
    Pixels p = drawn();
    return p.at(static_cast<int>(at.x), static_cast<int>(at.y));
  };
  Color shown = face();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&key);
  window->pollEvents();
  EXPECT_TRUE(window->touchControlsHidden());
  Color hidden = face();
  EXPECT_FALSE(near(hidden, shown, 0.05f));
  // Hidden is drawing only: the button still fires for a script or a test.
  fire->touchDown();
  h.frames(1);
  EXPECT_TRUE(touch::controls(e)->held(touch::Control::Fire));
  fire->touchUp();
  key.type = SDL_KEYUP;
  SDL_PushEvent(&key);

  tapFinger();
  EXPECT_FALSE(window->touchControlsHidden());
  EXPECT_TRUE(near(face(), shown, 0.03f));
}

}  // namespace
