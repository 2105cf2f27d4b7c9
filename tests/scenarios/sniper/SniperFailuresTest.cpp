// The shipped sniper missions failed each way, the one-outcome rule both ways, and the mission rules
// that only the whole scene shows: the scope, the kill camera, the alarm, the speeds, the hostages.
#include <gtest/gtest.h>

#include <string>

#include "game/sniper/MissionFlow.h"
#include "game/sniper/Targets.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/NpcBrain.h"
#include "scenarios/ScenarioHarness.h"
#include "scenarios/sniper/SniperScript.h"

namespace {

using namespace snipertest;

// The position is the number that failedWith and the Failure rows use, so a new reason goes at the
// end; one inserted earlier would shift the meaning of every later number.
const char* const kReasons[] = {"YOU WERE KILLED", "OUT OF BULLETS", "YOU SHOT AN INNOCENT",
                                "THE TARGET ESCAPED", "YOU SHOT A POLICE OFFICER", "THE POLICE WERE OVERRUN",
                                "AN INNOCENT WAS KILLED", "THE BOMB WENT OFF"};

// Script lines that expect the panel up with exactly this reason. The header is quoted since the
// reasons contain spaces; failedWith(3) expects "THE TARGET ESCAPED".
std::string failedWith(int reason) {
  return "expect shown SniperController SniperController.missionFailedPanel\n"
         "expect label SniperController SniperController.missionFailHeader \"" +
         std::string(kReasons[reason]) + "\"\n";
}

// The stored level stays at index + 1, where completing the mission would raise it to index + 2:
// for index 7 that is 8 against 9. Cash must still be 0, so kills made in a failed mission pay
// nothing.
std::string notComplete(int index) {
  return "expect hidden " + missionField(index, "gameCompletePanel") + "\nexpect int levelIndex " +
         std::to_string(index + 1) + "\nexpect int playerCash 0\n";
}

struct Failure {
  // Serves as the test's name as well, so it must be unique and made of letters, digits or
  // underscores.
  const char* what;
  int index;
  std::string play;  // after the start, scope and zoom
  int reason;
  // Set it to false for a play that waits past the freeze, or whose moment of failure is not
  // exact: the check for a time scale of 1 would then come too late.
  bool atTheEvent = true;  // the play ends as the panel shows: the freeze is still 3 s away
};

std::ostream& operator<<(std::ostream& out, const Failure& f) { return out << f.what; }

class SniperFailure : public testing::TestWithParam<Failure> {};

// Everything runs as one script, so the game goes on without a break from the play to the checks.
// When the play ends at the event, the time scale must still be 1, and 3.1 s later, just past the
// delay, it must be 0. Otherwise only the final 0 is checked.
TEST_P(SniperFailure, ShowsItsReasonAndFreezesThreeSecondsLater) {
  const Failure& f = GetParam();
  scenario::ScenarioHarness game;
  EXPECT_EQ(game.run(enterMission(f.index) + startAndScope() + f.play + failedWith(f.reason) + notComplete(f.index) +
                     (f.atTheEvent ? "expect timescale 1\nwait 3.1\n" : "") + "expect timescale 0\n"),
            0)
      << game.errors();
}

// The last number in a row is a position in kReasons. Rows that only wait give the deadline time
// to pass and the freeze to follow, hence the false. The three misses of OutOfBullets use up the
// first mission's whole magazine.
INSTANTIATE_TEST_SUITE_P(
    EachReason, SniperFailure,
    testing::Values(
        // A body shot leaves the marksman alive and alerted; he turns and shoots back.
        Failure{"Died", 10, shoot(10, "Marksman/Body") + "wait 6\n", 0, false},
        Failure{"OutOfBullets", 0, shootAt("Block 1/Square") + shootAt("Block 1/Square") + shootAt("Block 1/Square"), 1},
        Failure{"Innocent", 3, shoot(3, "Driver 1/Head") + "wait 1.5\n", 2},
        Failure{"Escape", 2, "wait 40\n", 3, false},
        Failure{"Officer", 7, shoot(7, "Officer 1/Head") + "wait 1.5\n", 4},
        Failure{"Overrun", 7, "wait 47\n", 5, false},
        Failure{"Attacker", 15, "wait 30\n", 6, false},
        Failure{"GunExchange", 13, "wait 32\n", 6, false},
        // A miss in a hostage mission: the hostages die two seconds later.
        Failure{"Hostages", 5, shoot(5, "Gate") + "wait 0.5\n", 6},
        Failure{"SecondHostages", 16, shoot(16, "Gate") + "wait 0.5\n", 6},
        Failure{"Bomb", 9, "wait 26\n", 7, false},
        Failure{"Suicide", 17, "wait 38\n", 7, false}),
    [](const testing::TestParamInfo<Failure>& info) { return std::string(info.param.what); });

TEST(SniperOutcome, AFailedMissionCompletesNothingAndACompleteOneFailsNothing) {
  scenario::ScenarioHarness failed;
  // The first shot fails the mission by killing a bystander; the second would have completed it.
  // The wait of 2.5 s outlasts the two seconds a completion panel takes, so a wrongly granted one
  // would be seen.
  EXPECT_EQ(failed.run(enterMission(0) + startAndScope() + shoot(0, "Contact/Head") + shoot(0, "Agent/Head") +
                       "wait 2.5\n" + notComplete(0) + failedWith(2)),
            0)
      << failed.errors();

  // The shoot-out's countdown runs out after the robbers are dead.
  scenario::ScenarioHarness complete;
  // The expected gameOver log line shows that the countdown really ran out within the 40 s;
  // without it, the hidden fail panel could merely mean that the wait was too short. Level 9 is
  // index 7 plus 2, the value of a completed mission.
  EXPECT_EQ(complete.run(enterMission(7) + startAndScope() + shoot(7, "Robber 1/Head") + shoot(7, "Robber 2/Head") +
                         shoot(7, "Robber 3/Head") + "wait 40\nexpect log gameOver\nexpect shown " +
                         missionField(7, "gameCompletePanel") +
                         "\nexpect hidden SniperController SniperController.missionFailedPanel\nexpect int levelIndex 9\n"),
            0)
      << complete.errors();
}

// Two misses leave one of the three bullets, so the killing shot also empties the rifle. Both
// outcomes come due together, and completion must win over "OUT OF BULLETS".
TEST(SniperOutcome, TheLastBulletThatKillsTheLastTargetCompletes) {
  scenario::ScenarioHarness game;
  EXPECT_EQ(game.run(enterMission(0) + startAndScope() + shootAt("Block 1/Square") + shootAt("Block 1/Square") +
                     shoot(0, "Agent/Head") + "wait 2.5\nexpect shown " + missionField(0, "gameCompletePanel") +
                     "\nexpect hidden SniperController SniperController.missionFailedPanel\n"),
            0)
      << game.errors();
}

TEST(SniperMissionRules, AShotAtABuildingShowsSparksAndLeavesABulletMarkOnIt) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(enterMission(0) + startAndScope() + shootAt("Block 1/Building 3")), 0) << game.errors();
  auto* effects = game.engine().findFirst<kit::ImpactEffects>();
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(effects->surfaceCount, 1);
  EXPECT_EQ(effects->markCount, 1);
  // Marks that are not active in the scene are passed over, so the one found is on show.
  engine::SceneObject* mark = nullptr;
  for (engine::SceneObject* o : game.engine().allObjects())
    if (o->name == "Bullet Mark" && o->activeInHierarchy()) mark = o;
  ASSERT_NE(mark, nullptr);
  // It rides on the building it struck.
  engine::SceneObject* building = game.engine().find("Block 1")->findChild("Building 3");
  bool onBuilding = false;
  // Climbs from the mark's parent to the root, since the mark may hang from a part of the building
  // and not from the building itself.
  for (engine::SceneObject* o = mark->parent(); o; o = o->parent()) onBuilding |= o == building;
  EXPECT_TRUE(onBuilding);
}

TEST(SniperMissionRules, TheScopeShowsTheOverlayAndZoomsTheViewAndDroppingItRestoresBoth) {
  scenario::ScenarioHarness game;
  // Asks for the rifle's body as it stands in the hierarchy, so hiding a parent counts as hiding
  // it too.
  auto rifleShown = [&] { return game.engine().find("Rifle 1")->findChild("Body")->activeInHierarchy(); };
  // The tap lands on the zoom slider, which is up only once the scope is, so the order of the
  // steps matters. That spot on the screen gives 11.4048; moving or resizing the slider changes
  // the number here and in the next test.
  ASSERT_EQ(game.run(enterMission(0) + "tap startMission\nwait 2.2\npress scope\nwait 0.1\ntapAt 0.42 0.07\nwait 1\n"
                     "expect shown SniperController SniperController.sniperImage[0]\n"
                     "expect shown SniperController SniperController.slider\n"
                     "expect field \"Rifle 1\" WeaponBehavior.zoomFOV 11.4048\n"),
            0)
      << game.errors();
  EXPECT_FALSE(rifleShown());
  // The rifle's zoomFOV is the setting, while this is the view the camera has reached after a
  // second, hence the tolerance.
  EXPECT_NEAR(engine::Camera::main(game.engine())->fieldOfView, 11.4f, 0.2f);
  ASSERT_EQ(game.run("press scope\nwait 1\nexpect hidden SniperController SniperController.sniperImage[0]\n"
                     "expect hidden SniperController SniperController.slider\n"
                     "expect field \"Rifle 1\" WeaponBehavior.zoomFOV 20\n"),
            0)
      << game.errors();
  EXPECT_TRUE(rifleShown());
  // The two values rest apart: zoomFOV goes back to 20, the camera's own field of view to 65.
  EXPECT_NEAR(engine::Camera::main(game.engine())->fieldOfView, 65, 0.5f);
}

// One second after a shot the scope is down and zoomFOV rests at 20; two seconds later the scope
// is back at 11.4048. The second shot must not save the resting 20 as the zoom to return to. The
// third kills the target, and its 6 s wait goes well past the 3 s in which the scope came back
// before, so a scope raised over the panel would be caught.
TEST(SniperMissionRules, TheScopeComesBackAfterAShotAtTheZoomTheShotLeftAndStaysDownUnderAResultPanel) {
  scenario::ScenarioHarness game;
  const std::string zoomed = "expect field \"Rifle 1\" WeaponBehavior.zoomFOV 11.4048\n";
  const std::string resting = "expect field \"Rifle 1\" WeaponBehavior.zoomFOV 20\n";
  const std::string down = "expect hidden SniperController SniperController.sniperImage[0]\n"
                           "expect hidden SniperController SniperController.slider\n";
  EXPECT_EQ(game.run(enterMission(0) + "tap startMission\nwait 2.2\npress scope\nwait 0.1\ntapAt 0.42 0.07\nwait 1\n" +
                     zoomed + "aim \"Block 1/Square\"\npress fire\nwait 1\n" + down + resting + "wait 2\n" +
                     "expect shown SniperController SniperController.sniperImage[0]\n" + zoomed +
                     // Two shots in a row: the second keeps the zoom the first came back at.
                     "press fire\nwait 3\n" + zoomed +
                     "aim \"Mission 1/Agent/Head\"\npress fire\nwait 6\nexpect shown " +
                     missionField(0, "gameCompletePanel") + "\n" + down),
            0)
      << game.errors();

  // The failing shot is the first of three bullets, so it is the result panel and not an empty
  // rifle that keeps the scope down.
  scenario::ScenarioHarness failed;
  EXPECT_EQ(failed.run(enterMission(0) + startAndScope() + shoot(0, "Contact/Head") + "wait 5\n" + failedWith(2) + down),
            0)
      << failed.errors();
}

TEST(SniperMissionRules, TheFirstMissionStartsAShortTurnFromItsTargetWithAHintWhatToDo) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(enterMission(0) + "tap startMission\nwait 0.5\n"), 0) << game.errors();
  engine::SceneObject* hint = game.engine().find("Mission 1")->findChild("Hint Canvas")->findChild("Hint");
  ASSERT_TRUE(hint && hint->activeInHierarchy());
  EXPECT_NE(hint->get<engine::Text>()->text.find("ZOOM"), std::string::npos);
  const engine::Transform& view = engine::Camera::main(game.engine())->transform();
  engine::Vec3 to = game.engine().find("Mission 1")->findChild("Agent")->transform.position() - view.position();
  // The angle between two unit vectors, in degrees: a dot product of 0.94 gives about 20.
  float off = std::acos(engine::dot(to.normalized(), view.forward())) * 180 / 3.14159265f;
  // Off the crosshair, yet well inside the unscoped view.
  EXPECT_GT(off, 8);
  // An unscoped view of 65 degrees reaches 32.5 to either side of its centre, so 25 leaves some
  // room.
  EXPECT_LT(off, 25);
}

TEST(SniperMissionRules, TheKillCameraGlidesAboveTheLastTargetAndThePanelFollowsTwoSecondsLater) {
  scenario::ScenarioHarness game;
  // The waits bracket the two-second delay: the kill camera is on 0.35 s after the shot, the panel
  // is still hidden at about 1.85 s and shown by about 2.45 s.
  ASSERT_EQ(game.run(enterMission(0) + startAndScope() + "aim \"Mission 1/Agent/Head\"\npress fire\nwait 0.35\n"
                     "expect shown \"Mission 1\" checkEnemyDead.camera\nwait 1.5\n"
                     "expect hidden " + missionField(0, "gameCompletePanel") + "\nwait 0.6\nexpect shown " +
                     missionField(0, "gameCompletePanel") + "\n"),
            0)
      << game.errors();
  engine::SceneObject* cam = game.engine().find("Kill Camera");
  engine::SceneObject* head = game.engine().find("Mission 1")->findChild("Agent")->findChild("Head");
  ASSERT_TRUE(cam && head);
  // Measured from where the head is at the end, 4 units up and 4 along z. The tight tolerance
  // below means the glide has to be over, not just under way.
  engine::Vec3 goal = head->transform.position() + engine::Vec3{0, 4, 4};
  EXPECT_LT(engine::distance(cam->transform.position(), goal), 0.01f);
  // The main camera is carried by the kill camera object, so the player sees what it sees.
  EXPECT_EQ(engine::Camera::main(game.engine())->object().parent(), cam);
}

TEST(SniperMissionRules, AHitAlertsTheArmedWithinFourUnitsOnly) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(enterMission(4) + startAndScope() + shoot(4, "Gunman 1/Body")), 0) << game.errors();
  auto brainOf = [&](const char* name) {
    return game.engine().find("Mission 5")->findChild(name)->findChild("Brain")->get<kit::NpcBrain>();
  };
  // A body shot leaves this gunman alive. Being alerted raises his range to 1000, while the two
  // others must keep their 20; an alert that reached the whole mission would show as 1000 on them.
  EXPECT_EQ(brainOf("Gunman 1")->shootRange, 1000);
  EXPECT_EQ(brainOf("Gunman 2")->shootRange, 20);
  EXPECT_EQ(brainOf("Gunman 3")->shootRange, 20);
}

TEST(SniperMissionRules, TheStartButtonSetsTheMissionsSpeedsAndTheAttackerWaits) {
  // The speed is the one expected after the start button. The thief's 0 means that he stays put
  // even then.
  struct Case {
    int index;
    const char* walker;
    float speed;
  } cases[] = {{8, "Saboteur 1", 3}, {20, "Scout 1", 3}, {21, "Patrol 1", 0.7f}, {2, "Courier", 1}, {15, "Thief", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walker);
    scenario::ScenarioHarness game;
    ASSERT_EQ(game.run(enterMission(c.index)), 0) << game.errors();
    auto* agent = game.engine().find("Mission " + std::to_string(c.index + 1))->findChild(c.walker)->get<engine::NavAgent>();
    // Nobody walks during the briefing, so reading it for long costs the player nothing.
    EXPECT_EQ(agent->speed, 0);
    ASSERT_EQ(game.run("tap startMission\nframes 1\n"), 0) << game.errors();
    // One frame after the tap is enough, as the button sets the speed directly and not by a
    // gradual start.
    EXPECT_FLOAT_EQ(agent->speed, c.speed);
  }
}

// The Attacker row above waits the same 30 s in this mission without a shot and fails, so the shot
// at the start is what makes the difference.
TEST(SniperMissionRules, TheAttackerNeverFiresWhenNoInnocentReachesItsTrigger) {
  // Any shot sends the bystanders running off their paths, so the night guard never gets there.
  scenario::ScenarioHarness game;
  EXPECT_EQ(game.run(enterMission(15) + startAndScope() + shootAt("Block 16/Square") +
                     "wait 30\nexpect hidden SniperController SniperController.missionFailedPanel\n"),
            0)
      << game.errors();
}

TEST(SniperMissionRules, AHostageMissHasEveryHostageFallAndTheShotsSoundThreeTimes) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(enterMission(16) + startAndScope() + shoot(16, "Gate") + "wait 4\n" + failedWith(6)), 0)
      << game.errors();
  for (const char* name : {"Hostage 1", "Hostage 2"}) {
    auto* anim = game.engine().find("Mission 17")->findChild(name)->get<engine::Animator>();
    // Both flags are needed on each hostage, so one left standing fails the test under its own
    // name.
    EXPECT_TRUE(anim->getBool("dead") && anim->getBool("kill")) << name;
  }
  int shots = 0;
  // Each comparison adds 1 or 0, which counts the recorded plays that came from the object
  // fireAudio.
  for (const auto& play : game.engine().service<engine::AudioSystem>()->plays())
    shots += play.object == "fireAudio";
  EXPECT_EQ(shots, 3);
}

// With equal damage per hit, the two results pin it down: 100 gone in two hits means at least 50
// each, and 120 surviving two means less than 60.
TEST(SniperMissionRules, ATargetOfHundredDiesOnTheSecondBodyHitAndOneOfHundredTwentyOnTheThird) {
  for (float health : {100.0f, 120.0f}) {
    SCOPED_TRACE(health);
    scenario::ScenarioHarness game;
    ASSERT_EQ(game.run(enterMission(1) + startAndScope()), 0) << game.errors();
    engine::SceneObject* body = game.engine().find("Mission 2")->findChild("Smuggler A")->findChild("Body");
    // Set after the mission has started and before the first shot, so that it replaces the scene's
    // own value.
    body->get<game::enemyHealth>()->health = health;
    int hits = 0;
    // The count leaves 0 with the first kill, which ends the loop. The limit of 4 is one more than
    // the most hits expected, so a target that will not die fails the check below instead of
    // looping for ever.
    while (game::gamePlayManager::enemyCount == 0 && hits < 4) {
      ASSERT_EQ(game.run(shoot(1, "Smuggler A/Body")), 0) << game.errors();
      ++hits;
    }
    EXPECT_EQ(hits, health > 100 ? 3 : 2);
  }
}

}  // namespace
