// The game window under a private X display with software GL: the main menu's pixels show what the
// scene holds, a click at a button's centre presses it (and the ad on show keeps clicks until it is
// closed), a held key walks the player.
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
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/kit/PlayerWalker.h"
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

  std::unique_ptr<desktop::VirtualDisplay> display_;
  harness::Harness h;
  std::unique_ptr<desktop::Presenter> window;
};

TEST_F(GameWindow, TheMainMenuShowsItsBackgroundButtonsAndLabels) {
  ASSERT_NO_FATAL_FAILURE(startAtMainMenu());
  Pixels frame = drawn();
  ASSERT_EQ(frame.width, 1280);
  ASSERT_EQ(frame.height, 720);

  // The camera's clear colour, at a point of the left half no image or label covers.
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
      if (std::none_of(elements.begin(), elements.end(), paints)) {
        EXPECT_TRUE(looksLike(frame.at(x, y), camera->clearColor)) << "at " << x << ", " << y;
        checked = true;
      }
    }
  EXPECT_TRUE(checked) << "the menu leaves no background to see";

  // The Play button's colour inside its rectangle, its label's colour among the pixels of the label.
  ScreenRect play = rectOf("Play");
  engine::SceneObject* button = h.engine().find("Play");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(looksLike(frame.at(static_cast<int>(play.x) + 3, static_cast<int>(play.y) + 3),
                        button->get<engine::Image>()->color));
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
  EXPECT_EQ(engine::UiScreen::sizeOf(h.engine()), (engine::Vec2{960, 640}));
  h.frames(1);
  Pixels frame = drawn();
  EXPECT_EQ(frame.width, 960);
  ScreenRect play = rectOf("Play");
  EXPECT_NE(play, before);
  // The menu is anchored at the centre: a narrower window cuts its left edge off.
  EXPECT_TRUE(looksLike(frame.at(std::max(0, static_cast<int>(play.x)) + 3, static_cast<int>(play.y) + 3),
                        h.engine().find("Play")->get<engine::Image>()->color));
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
  // The opening cut scene marked as seen: the level starts with the player in control.
  game::setUpEngine(h.engine(), std::filesystem::path(GAME_SOURCE_DIR) / "content");
  open();
  game::startFirstScene(h.engine());
  std::ostringstream err;
  ASSERT_EQ(script::runScript(
                h.engine(), "set ShowcutScene 1\nset Level 0\nset Mode 1\nload Smokefactory\nwait 0.5", err),
            0)
      << err.str();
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

}  // namespace
