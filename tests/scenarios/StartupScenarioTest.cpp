// The game starts as a player sees it: the first scene of the shipped build list.
#include <gtest/gtest.h>

#include "scenarios/ScenarioHarness.h"

TEST(StartupScenario, GameOpensOnTheFirstSceneOfTheBuildList) {
  scenario::ScenarioHarness game;
  std::string first = game.engine().sceneSource()->firstScene();
  EXPECT_EQ(game.run("expect scene " + first), 0) << game.errors();
}
