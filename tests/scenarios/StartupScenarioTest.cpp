// The game starts as a player sees it: on the splash, the first scene of the shipped build list.
#include <gtest/gtest.h>

#include "scenarios/ScenarioHarness.h"

TEST(StartupScenario, GameOpensOnTheSplashTheFirstSceneOfTheBuildList) {
  scenario::ScenarioHarness game;
  EXPECT_EQ(game.engine().sceneSource()->firstScene(), "Splash");
  EXPECT_EQ(game.run("expect scene Splash"), 0) << game.errors();
}
