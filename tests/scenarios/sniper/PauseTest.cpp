// The mission's pause panel covers the on-screen controls: none shows through it or takes a touch
// while it is up, and resuming brings back those that were there before it.
#include <gtest/gtest.h>

#include "scenarios/ScenarioHarness.h"
#include "scenarios/sniper/SniperScript.h"

namespace {

using namespace snipertest;

bool shown(scenario::ScenarioHarness& game, const char* name) { return game.engine().find(name) != nullptr; }

TEST(SniperPause, HidesTheTouchControlsUntilResumedAndBringsBackOnlyThoseItHid) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(enterMission(0) + "tap gamePause\nframes 1\n"), 0) << game.errors();
  // Paused over the briefing, where the controls are not up yet: resuming leaves them down.
  ASSERT_EQ(game.run("tap pauseCancel\nframes 1\n"), 0) << game.errors();
  EXPECT_FALSE(shown(game, "Touch-Panel"));

  ASSERT_EQ(game.run(startAndScope()), 0) << game.errors();
  ASSERT_TRUE(shown(game, "Touch-Panel"));
  ASSERT_TRUE(shown(game, "Zoom Slider"));
  ASSERT_EQ(game.run("tap gamePause\nframes 1\n"), 0) << game.errors();
  EXPECT_FALSE(shown(game, "Touch-Panel"));
  EXPECT_FALSE(shown(game, "Zoom Slider"));
  ASSERT_EQ(game.run("tap pauseCancel\nframes 1\n"), 0) << game.errors();
  EXPECT_TRUE(shown(game, "Touch-Panel"));
  EXPECT_TRUE(shown(game, "Zoom Slider"));
}

}  // namespace
