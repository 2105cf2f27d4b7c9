// The game's probe for tests that drive it from outside: the touchable UI where a tap finds it
// (top-left pixels), and the player's place as the move stick walks him.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

std::pair<int, std::string> probed(const harness::TempDir& dir, const std::string& script) {
  std::ofstream(dir / "run.script")
      << "expect scene Splash\nset ShowcutScene 1\nwait 4.1\nexpect scene MainMenu\nwait 0.5\n"
      << script;
  return harness::runGame("--headless --probe --data-dir '" + dir.path().string() + "' --script '" +
                          (dir / "run.script").string() + "'");
}

}  // namespace

TEST(Probe, ATapWhereItShowsAButtonPressesItAndTheWalkingPlayerMoves) {
  harness::TempDir dir;
  auto [code, output] =
      probed(dir,
             "tap Play\nframes 1\ntap mode1\nframes 1\ntap Mission0\nframes 1\n"
             "tap GoTOGameplay\nwait 4\nexpect scene Smokefactory\nwait 1\nstick 0 1 1\nwait 1.5\n");
  ASSERT_EQ(code, 0) << output;
  std::istringstream lines(output);
  float screenW = 0, screenH = 0, playX = -1, playY = -1, firstZ = 0, lastZ = 0;
  int players = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string probe, kind;
    words >> probe >> kind;
    if (probe != "probe") continue;
    if (kind == "screen") words >> screenW >> screenH;
    if (kind == "ui" && line.ends_with(" Play")) {
      float x, y, w, h;
      words >> x >> y >> w >> h;
      playX = x + w / 2;
      playY = y + h / 2;
    }
    if (kind == "player") {
      float x, y, z, yaw;
      int bullets = 0;
      words >> x >> y >> z >> yaw >> bullets;
      (players++ ? lastZ : firstZ) = z;
      EXPECT_GT(bullets, 0) << line;
    }
  }
  ASSERT_GT(screenW, 0);
  ASSERT_GE(playX, 0) << "no Play button shown\n" << output;
  EXPECT_GT(players, 2);
  EXPECT_GT(lastZ - firstZ, 1.0f) << "the stick walked the player forward";

  // A tap (bottom-left fractions) at the middle of the Play button the probe showed.
  std::ostringstream tap;
  tap << "tapAt " << playX / screenW << ' ' << 1 - playY / screenH
      << "\nframes 1\nexpect scene ModeSelection\n";
  auto [tapCode, tapOutput] = probed(dir, tap.str());
  EXPECT_EQ(tapCode, 0) << tap.str() << tapOutput;
}
