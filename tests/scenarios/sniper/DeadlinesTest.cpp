// A player who only waits: the missions whose briefings promise a deadline fail before 90 s are out,
// each with the reason its briefing gives.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "game/sniper/SniperController.h"
#include "platform/engine/ui/Text.h"
#include "scenarios/ScenarioHarness.h"
#include "scenarios/sniper/SniperScript.h"

namespace {

using namespace snipertest;

// The index counts from 0, as enterMission takes it, so index 7 is the mission whose scene root is
// "Mission 8".
struct Deadline {
  int index;
  // Compared whole with the fail header's text, so case and spacing count.
  const char* reason;
};

// GoogleTest finds this through the parameter's namespace and prints a failing case with it;
// without it the struct would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const Deadline& d) { return out << "mission index " << d.index; }

class WaitingPlayer : public testing::TestWithParam<Deadline> {};

TEST_P(WaitingPlayer, FailsBeforeNinetySeconds) {
  const Deadline& d = GetParam();
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(enterMission(d.index) + "tap startMission\n"), 0) << game.errors();
  auto* controller = game.engine().findFirst<game::SniperController>();
  ASSERT_NE(controller, nullptr);
  double waited = 0;
  // Polls in half-second steps, so the reported time is rounded up: a panel that comes up 26.2 s
  // in is seen at 26.5. Halves add up exactly in a double, so the loop ends after at most 180
  // steps, with waited at exactly 90.
  while (!controller->missionFailedPanel->activeSelf() && waited < 90) {
    ASSERT_EQ(game.run("wait 0.5\n"), 0) << game.errors();
    waited += 0.5;
  }
  // The loop also ends when time runs out, so the panel has to be asked again before its header is
  // worth reading.
  ASSERT_TRUE(controller->missionFailedPanel->activeSelf()) << "still running after " << waited << " s";
  EXPECT_EQ(controller->missionFailHeader->get<engine::Text>()->text, d.reason);
  std::cout << "mission index " << d.index << " fails a waiting player after " << waited << " s\n";
}

// The teaching mission has no deadline: its agent waits for the player however long he looks.
TEST(TheFirstMission, WaitsForAPlayerWhoLooksAroundForNinetySeconds) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(enterMission(0) + "tap startMission\nwait 90\n"), 0) << game.errors();
  auto* controller = game.engine().findFirst<game::SniperController>();
  ASSERT_NE(controller, nullptr);
  // The header is printed on failure because it names the outcome that ended the wait.
  EXPECT_FALSE(controller->missionFailedPanel->activeSelf())
      << controller->missionFailHeader->get<engine::Text>()->text;
}

INSTANTIATE_TEST_SUITE_P(
    BriefingsThatPromiseADeadline, WaitingPlayer,
    testing::Values(Deadline{1, "THE TARGET ESCAPED"}, Deadline{2, "THE TARGET ESCAPED"},
                    Deadline{6, "THE TARGET ESCAPED"}, Deadline{7, "THE POLICE WERE OVERRUN"},
                    Deadline{9, "THE BOMB WENT OFF"}, Deadline{13, "AN INNOCENT WAS KILLED"},
                    Deadline{14, "THE TARGET ESCAPED"}, Deadline{17, "THE BOMB WENT OFF"},
                    Deadline{18, "THE POLICE WERE OVERRUN"}, Deadline{19, "THE TARGET ESCAPED"},
                    Deadline{20, "THE TARGET ESCAPED"}, Deadline{22, "THE TARGET ESCAPED"},
                    Deadline{23, "THE TARGET ESCAPED"}),
    [](const testing::TestParamInfo<Deadline>& info) {
      // Test names carry the index from 0, unlike the scene's roots: "Mission7" here plays
      // "Mission 8". GoogleTest needs them unique and free of spaces.
      return "Mission" + std::to_string(info.param.index);
    });

}  // namespace
