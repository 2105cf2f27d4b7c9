// The menus as a finger meets them: every button a screen shows lies on the screen, can be pressed
// at its centre and overlaps no other button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/frontend/FrontendGame.h"

using namespace frontendtest;

TEST(FrontendLayout, EveryShownButtonIsReachableAtItsCentre) {
  for (const char* scene : {"MainMenu", "ModeSelection", "LevelSelection", "GunStore", "GunSelection",
                            "CharacterSelection", "CharacterSelect"}) {
    FrontendGame game;
    game.settings().setInt("Mode", 1);
    game.open(scene);
    game.frames(30);  // the carousel settles
    std::size_t buttons = 0;
    EXPECT_EQ(game.layoutFaults(nullptr, &buttons), std::vector<std::string>{}) << scene;
    EXPECT_GT(buttons, 3u) << scene;
  }
}
