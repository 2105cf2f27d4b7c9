// The sniper controller's icons, failures and outcome, and the scripted events of the missions, on
// small scenes built in code.
#include <gtest/gtest.h>

#include "game/Registration.h"
#include "game/ambient/Spinners.h"
#include "game/sniper/MissionEvents.h"
#include "game/sniper/MissionFlow.h"
#include "game/sniper/SniperController.h"
#include "game/sniper/Targets.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/NpcBrain.h"
#include "platform/touch/TouchControls.h"
#include "support/Harness.h"

using namespace engine;
using namespace game;

namespace {

// Builds a sniper controller or one scripted event in code, calls its methods or trigger handlers
// directly and then advances time to see what follows. controller() fills in an inactive object
// and activates it last, so the controller starts with its icons, bullets and panel in place.
// hidden() and reason() turn the scene back into a number and a text to compare. With frames of an
// eighth of a second, most delays are checked one frame before and one frame after they end. Scope
// state is static and is shared between tests.
class SniperRules : public ::testing::Test {
 protected:
  SniperRules() : h(0.125f) { registerAll(h.engine().registry()); }

  SceneObject& make(const std::string& name, SceneObject* parent = nullptr) {
    return h.engine().createObject(name, parent);
  }
  // A controller with ten icons, a failure panel with its reason line, and the mission's bullets.
  SniperController& controller(int bullets) {
    SceneObject& panel = make("Failed");
    // The fixture doesn't hand this object to the controller, though reason() reads it through the
    // controller's own field, so the controller must find it and the name has to stay.
    make("missionFailHeader", &panel).add<Text>();
    SceneObject& o = make("SniperController");
    o.setActive(false);
    auto& sc = o.add<SniperController>();
    for (int i = 0; i < 10; ++i) sc.bullets.emplace_back(&make("Bullet " + std::to_string(i)));
    sc.levelBullets = {bullets};
    sc.missionFailedPanel = &panel;
    // The controller picks a reason by its place in this list, so the order matters. One distinct
    // word for each lets a test see which failure was shown.
    sc.missionFailedString = {"died", "bullets", "innocent", "escaped", "officer", "overrun", "killed", "bomb"};
    o.setActive(true);
    return sc;
  }
  static int hidden(const SniperController& sc) {
    int n = 0;
    for (const auto& icon : sc.bullets) n += !icon->activeSelf();
    return n;
  }
  static std::string reason(const SniperController& sc) {
    // The text counts only while the panel is shown, so a reason prepared too early still reads as
    // none.
    return sc.missionFailedPanel->activeSelf() ? sc.missionFailHeader->get<Text>()->text : "";
  }

  harness::Harness h;  // eighth-second frames: the delays end on a frame
};

}  // namespace

TEST_F(SniperRules, IconsCountDownFromTheMissionsBulletsAndNeverLeaveTheTen) {
  struct Case {
    int bullets, shots, hiddenAfter;
  } cases[] = {{4, 0, 6}, {4, 1, 7}, {4, 4, 10}, {12, 0, 0}, {12, 2, 0}, {12, 3, 1}, {1, 3, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bullets) + " bullets, " + std::to_string(c.shots) + " shots");
    h.engine().newScene("Icons");
    SniperController& sc = controller(c.bullets);
    for (int i = 0; i < c.shots; ++i) sc.shotFired();
    EXPECT_EQ(hidden(sc), c.hiddenAfter);
    EXPECT_EQ(sc.ammo, c.bullets - c.shots);
  }
}

TEST_F(SniperRules, ShootingAnInnocentOrAnOfficerFailsThreeSecondsLaterAndFreezesThreeAfterThat) {
  for (auto [shot, text] : {std::pair{&SniperController::killInnocent, "innocent"},
                            std::pair{&SniperController::killOfficer, "officer"}}) {
    SCOPED_TRACE(text);
    h.engine().newScene("Shot");
    // The round before ended with time frozen at 0, which would keep this round's delays from
    // running out.
    h.engine().time().timeScale = 1;
    SniperController& sc = controller(3);
    (sc.*shot)();
    // 23 frames, one short of three seconds. The next two frames reach 3.125 s, when the reason
    // shows while time still runs; three seconds later, at 6.125 s, time stands still.
    h.advance(2.875);
    EXPECT_EQ(reason(sc), "");
    h.advance(0.25);
    EXPECT_EQ(reason(sc), text);
    EXPECT_EQ(h.engine().time().timeScale, 1);
    h.advance(3);
    EXPECT_EQ(h.engine().time().timeScale, 0);
  }
}

TEST_F(SniperRules, TheLaterOfTwoFailuresShowsAndACompletionTakesOnlyAnOpenMission) {
  SniperController& sc = controller(3);
  sc.escape();
  sc.bombBlast();
  EXPECT_EQ(reason(sc), "bomb");
  // A failure has closed the mission, so a completion is refused. The second half checks the
  // reverse: once completed, none of the three failures may show a reason.
  EXPECT_FALSE(sc.recordCompletion());

  h.engine().newScene("Complete");
  SniperController& done = controller(3);
  EXPECT_TRUE(done.recordCompletion());
  done.escape();
  done.PoliceMissionFail();
  done.playerDie();
  EXPECT_EQ(reason(done), "");
  EXPECT_TRUE(done.complete());
}

TEST_F(SniperRules, CalmingReachesBrainsShownAfterTheController) {
  SceneObject& later = make("Mission Root");
  // The guard is hidden while the controller starts and is shown afterwards, so a list of active
  // brains made at the start would miss him.
  later.setActive(false);
  auto& brain = make("Guard", &later).add<kit::NpcBrain>();
  SniperController& sc = controller(3);
  later.setActive(true);
  // Both senses are set by hand, so finding them cleared proves that the player's death calmed the
  // guard.
  brain.heardPlayer = brain.seesPlayer = true;
  sc.playerDie();
  EXPECT_EQ(reason(sc), "died");
  EXPECT_EQ(brain.shootRange, 1);
  EXPECT_EQ(brain.listenRange, 1);
  EXPECT_FALSE(brain.heardPlayer || brain.seesPlayer);
}

TEST_F(SniperRules, SliderHideTwoKeepsTheScopeDownForItsTimeThenTheToggleRulesAgain) {
  SniperController& sc = controller(3);
  SceneObject& overlay = make("Overlay");
  sc.sniperImage = {&overlay};
  sc.index = 1;
  touch::TouchControls::setScopeOn(true);
  h.frames(1);
  EXPECT_TRUE(overlay.activeSelf());
  sc.sliderHide2();
  EXPECT_FALSE(overlay.activeSelf());
  // The scope stays down at 2.625 s and is back at 2.875 s, so the hold ends between the two. The
  // overlay returns without another call because the scope toggle is still on.
  h.advance(2.625);
  EXPECT_TRUE(SniperController::stopBool);
  EXPECT_FALSE(overlay.activeSelf());
  h.advance(0.25);
  EXPECT_FALSE(SniperController::stopBool);
  EXPECT_TRUE(overlay.activeSelf());
  // The toggle is static, so it is put back for the tests that follow.
  touch::TouchControls::setScopeOn(false);
}

// ---- the scripted events ---------------------------------------------------------------------

TEST_F(SniperRules, TheCarStopsDeadLetsTheManOutAtThreeSecondsAndDrivesOnWithHimAtFive) {
  SceneObject& man = make("Case Man");
  auto& agent = man.add<NavAgent>();
  agent.speed = 0;
  auto& anim = man.add<Animator>();
  man.setActive(false);
  SceneObject& car = make("Car");
  auto& wheel = make("Wheel", &car).add<rotateWheels>();
  auto& mover = car.add<carMover>();
  mover.speed = 4;
  mover.move = true;
  mover.wheels = {&wheel};
  mover.enemySuitCase = &man;
  // The wheel is set turning by hand so that the stop has something to switch off.
  wheel.race = true;
  h.advance(1);
  // At a speed of 4 the car covers 4 units in a second, towards negative x. The same position is
  // expected a second after the stop, so it doesn't roll on.
  EXPECT_NEAR(car.transform.position().x, -4, 1e-4);
  SceneObject& stop = make("Stop");
  stop.tag = "carStop";
  mover.onTriggerEnter(stop.add<BoxCollider>());
  h.advance(1);
  EXPECT_NEAR(car.transform.position().x, -4, 1e-4);
  EXPECT_FALSE(wheel.race);
  // Counted from the stop, this is 2.875 s; the next check is at 3.125 s, when the man is out but
  // still stands, and the last at 5.125 s, when he walks and the car drives again.
  h.advance(1.875);
  EXPECT_FALSE(man.activeSelf());
  h.advance(0.25);
  EXPECT_TRUE(man.activeSelf());
  EXPECT_EQ(agent.speed, 0);
  h.advance(2);
  EXPECT_EQ(agent.speed, 1);
  EXPECT_TRUE(anim.getBool("walk"));
  EXPECT_TRUE(mover.move);
  EXPECT_TRUE(wheel.race);
}

TEST_F(SniperRules, TheCasesSwapTwoSecondsAfterTheSecondPersonArrivesAndTheCarriersWalkOff) {
  SceneObject& a = make("Dealer A");
  auto& animA = a.add<Animator>();
  SceneObject& mine = make("Money", &a);
  SceneObject& b = make("Dealer B");
  auto& animB = b.add<Animator>();
  SceneObject& theirs = make("Arms", &b);
  SceneObject& point = make("Meeting Point");
  point.setActive(false);
  auto& swap = point.add<suitCaseExchange>();
  swap.innocentSuitCase = &mine;
  swap.enemySuitCase = &theirs;
  point.setActive(true);
  // Activating the meeting point hides the second case; the first stays visible until the swap.
  EXPECT_FALSE(theirs.activeSelf());
  auto body = [&](SceneObject& who, const char* tag) -> Collider& {
    SceneObject& part = make("Body", &who);
    part.tag = tag;
    return part.add<BoxCollider>();
  };
  swap.onTriggerEnter(body(a, "Flesh"));
  swap.onTriggerEnter(body(a, "Untagged"));  // not a body: nothing
  // The first person alone doesn't start the countdown, however long he waits, and the untagged
  // part doesn't count as the second.
  h.advance(5);
  EXPECT_TRUE(mine.activeSelf());
  swap.onTriggerEnter(body(b, "Flesh"));
  // Counted from the second arrival, the cases are still unchanged at 1.875 s and swapped at 2.125
  // s. Walking comes later than the swap: not yet at 2.125 s, but for both by 3.125 s.
  h.advance(1.875);
  EXPECT_TRUE(mine.activeSelf());
  h.advance(0.25);
  EXPECT_FALSE(mine.activeSelf());
  EXPECT_TRUE(theirs.activeSelf());
  EXPECT_FALSE(animA.getBool("walk"));
  h.advance(1);
  EXPECT_TRUE(animA.getBool("walk") && animB.getBool("walk"));
}

TEST_F(SniperRules, TheBriefingTypesEachLetterInAFrameAndAPauseThenLetsThePlayerOn) {
  h.setFrameTime(1.0f / 60.0f);
  // The screen opens while time is frozen and has to set it running again, or its own pauses would
  // not pass.
  h.engine().time().timeScale = 0;
  auto& label = make("Message").add<Text>();
  auto& next = make("Next").add<Button>();
  next.interactable = false;
  SceneObject& screen = make("Screen");
  screen.setActive(false);
  auto& typer = screen.add<textTyper>();
  typer.message = {"0123456789"};
  typer.textComp = &label;
  typer.NextButton = &next;
  screen.setActive(true);
  EXPECT_EQ(h.engine().time().timeScale, 1);
  // The first letter shows at once, without a pause before it. Each further one costs 0.2 s and a
  // frame of 1/60 s, so nine take 1.95 s and the text is complete by 2.05 s. The button follows
  // after the tenth pause, at about 2.17 s.
  h.advance(0.1);
  EXPECT_EQ(label.text, "0");
  // The last letter shows after nine pauses; the button waits out the tenth.
  h.advance(9 * (0.2 + 1.0 / 60.0));
  EXPECT_EQ(label.text, "0123456789");
  EXPECT_FALSE(next.interactable);
  h.advance(0.2);
  EXPECT_TRUE(next.interactable);
}
