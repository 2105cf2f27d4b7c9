// Commando levels on the shipped maps, played by scripts: set-up, the HUD, pausing and both outcomes.
#include <gtest/gtest.h>

#include "scenarios/ScenarioHarness.h"

namespace {

std::string enter(const std::string& map, int level, int mode) {
  return "set Level " + std::to_string(level) + "\nset Mode " + std::to_string(mode) + "\nload " + map +
         "\nexpect scene " + map + "\nwait frames 1\n";
}

}  // namespace

TEST(CommandoMap, EachMapSetsItsLevelUpAndShowsTheHud) {
  for (const char* map : {"Smokefactory", "DustIndia"}) {
    scenario::ScenarioHarness game;
    EXPECT_EQ(game.run(enter(map, 3, 1) + R"(
expect field GameController GameController.TotalLevelEnemies 10
expect label GameController GameController.time "33 : 19"
expect label GameController GameController.Currentmission 4
expect label GameController GameController.TotalEnemies 10
expect shown GameController GameController.Levels[3]
expect hidden GameController GameController.Levels[2]
expect log "Level No . : 3"
expect event "Gameplay_Screen_For Level 3"
wait 1.1
expect shown GameController GameController.CompanionAi
)"),
              0)
        << map << ": " << game.errors();
  }
}

TEST(CommandoMap, PauseKeepsTheClockAndLeavingGoesBackToTheMenus) {
  scenario::ScenarioHarness game;
  EXPECT_EQ(game.run(enter("Smokefactory", 0, 1) + R"(
tap PauseGame
expect timescale 0
expect shown GameController GameController.PauseScreen
wait 5
expect label GameController GameController.time "33 : 19"
tap ResumeGame
expect timescale 1
expect hidden GameController GameController.PauseScreen
tap PauseGame
tap Goback
wait frames 2
expect scene LevelSelection
)"),
            0)
      << game.errors();
}

TEST(CommandoMap, ADeathFailsTheLevelAndTheScreenLeadsHome) {
  scenario::ScenarioHarness game;
  EXPECT_EQ(game.run(enter("DustIndia", 2, 2) + R"(
call "FPS Player" PlayerController.applyDamage 1000
wait 3.6
expect shown GameController GameController.LevelFail
expect hidden GameController GameController.FailedReasonText
expect log "Level Failed"
expect event "LevelFailed_Screen_For Level 2"
expect timescale 0
expect int Level1Info 0
tap moveToHome
wait frames 2
expect scene MainMenu
expect timescale 1
)"),
            0)
      << game.errors();
}
