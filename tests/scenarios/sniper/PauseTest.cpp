// The mission's pause button lives with the on-screen controls of play, and its panel covers them:
// none shows through it or takes a touch while it is up, and resuming brings them back.
#include <gtest/gtest.h>

#include "scenarios/ScenarioHarness.h"
#include "scenarios/sniper/SniperScript.h"

namespace {

using namespace snipertest;

bool shown(scenario::ScenarioHarness& game, const char* name) { return game.engine().find(name) != nullptr; }

TEST(SniperPause, HidesTheTouchControlsAndTheZoomUntilResumed) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(enterMission(0)), 0) << game.errors();
  EXPECT_FALSE(shown(game, "gamePause")) << "the briefing is no time to pause";

  ASSERT_EQ(game.run(startAndScope()), 0) << game.errors();
  ASSERT_TRUE(shown(game, "Touch-Panel"));
  ASSERT_TRUE(shown(game, "Zoom Slider"));
  ASSERT_EQ(game.run("tap gamePause\nframes 2\n"), 0) << game.errors();
  EXPECT_FALSE(shown(game, "Touch-Panel"));
  EXPECT_FALSE(shown(game, "Zoom Slider"));
  ASSERT_EQ(game.run("tap pauseCancel\nframes 1\n"), 0) << game.errors();
  EXPECT_TRUE(shown(game, "Touch-Panel"));
  EXPECT_TRUE(shown(game, "Zoom Slider"));
}

}  // namespace
