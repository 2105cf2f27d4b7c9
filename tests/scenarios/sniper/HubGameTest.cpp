// The sniper hub played by the game itself: a script from the splash through a purchase into the
// mission scene, and what it bought still there after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "support/RunGame.h"
#include "support/TempDir.h"

TEST(SniperHubGame, APurchaseAndTheRifleTakenIntoTheMissionSurviveARestart) {
  namespace fs = std::filesystem;
  harness::TempDir data;
  const fs::path scripts = fs::path(GAME_SOURCE_DIR) / "tests/scenarios/sniper";
  auto [code, output] = harness::runGame("--headless --data-dir '" + data.path().string() +
                                         "' --script '" + (scripts / "buy_and_play.script").string() + "'");
  ASSERT_EQ(code, 0) << output;

  harness::TempDir checks;
  std::ofstream(checks / "after.script") << "expect int playerCash 300\nexpect int Guns2 1\nexpect int Guns3 0\n"
                                            "expect int gunSelected 2\n";
  std::tie(code, output) = harness::runGame("--headless --data-dir '" + data.path().string() +
                                            "' --script '" + (checks / "after.script").string() + "'");
  EXPECT_EQ(code, 0) << output;
}
