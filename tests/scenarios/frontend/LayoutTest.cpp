// The menus as a finger meets them: every button a screen shows lies on the screen, can be pressed
// at its centre and overlaps no other button, on a small phone, the screen the menus are drawn for
// and a wide monitor alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/UiScreen.h"
#include "scenarios/frontend/FrontendGame.h"

using namespace frontendtest;

TEST(FrontendLayout, EveryShownButtonIsReachableAtItsCentre) {
  struct Size {
    int width, height;
  };
  for (Size size : {Size{1280, 720}, Size{800, 480}, Size{2400, 1080}})
    for (const char* scene : {"MainMenu", "ModeSelection", "LevelSelection", "GunStore", "GunSelection",
                              "CharacterSelection", "CharacterSelect"}) {
      FrontendGame game;
      engine::UiScreen::of(game.engine()).setSize(size.width, size.height);
      game.settings().setInt("Mode", 1);
      game.open(scene);
      game.frames(30);  // the carousel settles
      std::size_t buttons = 0;
      std::string where = std::string(scene) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
      EXPECT_EQ(game.layoutFaults(nullptr, &buttons), std::vector<std::string>{}) << where;
      EXPECT_GT(buttons, 3u) << where;
    }
}
