// Tweens: exact targets, easing, looping, stopping, completion messages and their timing.
#include <gtest/gtest.h>

#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "support/Harness.h"

using namespace engine;
using tween::TweenArgs;

namespace {

// Runs tweens on a fixed step of 0.125 s and checks where values stand after a counted number of
// frames: four frames are half of a one-second tween, eight its end. Tests start tweens through
// the free functions, step the harness, then read the transform, while the engine's TweenSystem
// tells how many still run. Completions travel by name: the onComplete string is matched against
// operations registered in describe, on the tweened object unless another target is given.
// Receiver counts those calls; Spinner answers them by starting its next tween.
struct Receiver : Component {
  int completions = 0;
  void onComplete() { ++completions; }
  static void describe(Describe<Receiver>& d) { d.op("onComplete", &Receiver::onComplete); }
};

// Turns back and forth without end, each leg started by the other's completion.
struct Spinner : Component {
  // Counts legs started, not finished, so it is already 1 once onCreate has run.
  int legs = 0;
  void onCreate() override { forth(); }
  void forth() {
    ++legs;
    tween::rotateTo(object(), {.y = 360.0f, .time = 0.5f, .onComplete = "back"});
  }
  void back() {
    ++legs;
    tween::rotateTo(object(), {.y = 0.0f, .time = 0.5f, .isLocal = true, .onComplete = "forth"});
  }
  // These names must match the onComplete strings above, or the chain stops after a leg.
  static void describe(Describe<Spinner>& d) { d.op("forth", &Spinner::forth).op("back", &Spinner::back); }
};

// q and -q are the same rotation, so the absolute dot product is compared with 1 and either sign
// passes.
void expectRotation(Quat actual, Vec3 eulerDegrees) {
  Quat q = Quat::euler(eulerDegrees);
  EXPECT_NEAR(std::abs(actual.x * q.x + actual.y * q.y + actual.z * q.z + actual.w * q.w), 1.0f, 1e-5f);
}

class Tweens : public ::testing::Test {
 protected:
  void SetUp() override {
    h.engine().registry().add<Receiver>("Receiver");
    h.engine().registry().add<Spinner>("Spinner");
    // The parent is moved and turned so that local and world values differ; a tween that mixed up
    // the two spaces would miss its target.
    parent.transform.setPosition({10, 0, 0});
    parent.transform.setEulerAngles({0, 90, 0});
    receiver = &object.add<Receiver>();
  }
  tween::TweenSystem& system() { return *h.engine().service<tween::TweenSystem>(); }

  harness::Harness h{0.125f};  // exact in binary, so frame counts meet durations exactly
  SceneObject& parent = h.engine().createObject("Parent");
  SceneObject& object = h.engine().createObject("Moved", &parent);
  Receiver* receiver = nullptr;
};

}  // namespace

TEST_F(Tweens, ReachExactTargetsOnTheGivenAxesOnly) {
  struct Case {
    const char* name;
    void (*start)(SceneObject&, const TweenArgs&);
    bool isLocal;
    Vec3 (*read)(const Transform&);
  };
  const Case cases[] = {
      {"local move", tween::moveTo, true, [](const Transform& t) { return t.localPosition(); }},
      {"world move", tween::moveTo, false, [](const Transform& t) { return t.position(); }},
      {"scale", tween::scaleTo, true, [](const Transform& t) { return t.localScale(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 0.3 to 0.01 is a pair whose float interpolation at 1 misses the target.
    object.transform.setLocalPosition({1, 0.3f, 3});
    object.transform.setLocalScale({1, 0.3f, 1});
    // Local values land exactly; world ones pass through the parent's transform.
    float tolerance = c.isLocal ? 0.0f : 1e-4f;
    Vec3 before = c.read(object.transform);
    // x is left out, so it must keep its starting value throughout.
    c.start(object, {.y = 0.01f, .z = -4.0f, .time = 0.5f, .isLocal = c.isLocal});
    // Two frames are 0.25 s, half of the 0.5 s tween, so y should be midway: a local 0.3 going to
    // 0.01 reads 0.155.
    h.frames(2);
    Vec3 mid = c.read(object.transform);
    EXPECT_NEAR(mid.x, before.x, tolerance);
    EXPECT_NEAR(mid.y, (before.y + 0.01f) / 2, 1e-4f);
    h.frames(2);
    Vec3 end = c.read(object.transform);
    EXPECT_NEAR(end.x, before.x, tolerance);
    EXPECT_NEAR(end.y, 0.01f, tolerance);
    EXPECT_NEAR(end.z, -4.0f, tolerance);
    // A finished tween must leave the system, not linger at its target.
    EXPECT_EQ(system().running(), 0u);
  }
}

TEST_F(Tweens, RotationTurnsFromSignedAnglesToLiteralTargets) {
  // From -10 the way to 0 is short; a target of 360 is a whole turn, not none.
  object.transform.setLocalEulerAngles({-10, 0, 30});
  tween::rotateTo(object, {.x = 0.0f, .time = 1.0f, .isLocal = true});
  h.frames(4);
  // Halfway from -10 to 0 is -5. Had the start been read as 350, the midpoint would be 175.
  expectRotation(object.transform.localRotation(), {-5, 0, 30});
  h.frames(4);
  expectRotation(object.transform.localRotation(), {0, 0, 30});

  tween::rotateTo(object, {.y = 360.0f, .time = 1.0f, .isLocal = true});
  h.frames(4);
  // Only the midpoint proves the turn: 360 and 0 are the same orientation, so the end check alone
  // would pass without any movement.
  expectRotation(object.transform.localRotation(), {0, 180, 30});
  h.frames(4);
  expectRotation(object.transform.localRotation(), {0, 0, 30});
}

TEST_F(Tweens, EasingShapesTheWayButNotTheEnds) {
  // Expected progress at half time, such as 0.5 squared = 0.25 for easeInQuad, or 1 - cos(45
  // degrees) = 0.2929 for easeInSine.
  const std::pair<const char*, float> halfway[] = {
      {"linear", 0.5f},         {"easeInQuad", 0.25f},    {"easeOutQuad", 0.75f},  {"easeInOutQuad", 0.5f},
      {"easeInSine", 0.2929f},  {"easeOutSine", 0.7071f}, {"easeInOutSine", 0.5f}, {"easeInCubic", 0.125f},
      {"easeOutCubic", 0.875f}, {"easeInOutCubic", 0.5f}};
  for (auto [name, expected] : halfway) {
    SCOPED_TRACE(name);
    auto ease = tween::easeFromName(name);
    ASSERT_TRUE(ease);
    EXPECT_NEAR(tween::evaluate(*ease, 0.5f), expected, 1e-4f);
    EXPECT_NEAR(tween::evaluate(*ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(tween::evaluate(*ease, 1.0f), 1.0f, 1e-6f);
  }
  // The in-out curves give 0.5 halfway whatever their power, so a point off the middle tells them
  // apart: 4 * 0.25^3 = 0.0625 here, and 1 - 2 * 0.25^2 = 0.875 below.
  EXPECT_NEAR(tween::evaluate(tween::Ease::EaseInOutCubic, 0.25f), 0.0625f, 1e-6f);
  EXPECT_NEAR(tween::evaluate(tween::Ease::EaseInOutQuad, 0.75f), 0.875f, 1e-6f);

  // Through a tween, and an unknown name falls back to linear with one log line.
  object.transform.setLocalPosition({0, 0, 0});
  tween::moveTo(object, {.x = 8.0f, .time = 1.0f, .easeType = "easeOutQuad", .isLocal = true});
  h.frames(4);
  // easeOutQuad is at 0.75 by half time, and 0.75 * 8 = 6.
  EXPECT_NEAR(object.transform.localPosition().x, 6.0f, 1e-4f);
  h.frames(4);
  // Started twice to show that the same unknown name is logged once, not per tween. Both run from
  // 8 to 0, so the halfway value is still 4.
  for (int i = 0; i < 2; ++i)
    tween::moveTo(object, {.x = 0.0f, .time = 1.0f, .easeType = "wobbly", .isLocal = true});
  h.frames(4);
  EXPECT_NEAR(object.transform.localPosition().x, 4.0f, 1e-4f);
  EXPECT_EQ(std::count_if(h.log().begin(), h.log().end(),
                          [](const std::string& l) { return l.find("'wobbly'") != std::string::npos; }),
            1);
}

TEST_F(Tweens, CompletionIsSentOnceToTheTargetAfterTheValueIsFinal) {
  SceneObject& other = h.engine().createObject("Other");
  Receiver& first = other.add<Receiver>();
  Receiver& second = other.add<Receiver>();
  tween::moveTo(object, {.x = 5.0f, .time = 0.5f, .isLocal = true, .onComplete = "onComplete"});
  tween::scaleTo(object, {.x = 2.0f, .time = 0.5f, .onComplete = "onComplete", .onCompleteTarget = &other});
  // A name no component answers to must be harmless, and this y move must not keep the x move from
  // landing on 5.
  tween::moveTo(object, {.y = 5.0f, .time = 0.5f, .isLocal = true, .onComplete = "nobodyAnswers"});
  // Three frames are 0.375 s, still short of the 0.5 s duration.
  h.frames(3);
  EXPECT_EQ(receiver->completions, 0);
  h.frames(1);
  EXPECT_EQ(object.transform.localPosition().x, 5.0f);
  EXPECT_EQ(receiver->completions, 1);  // the tweened object is the default target
  EXPECT_EQ(first.completions, 1);      // every component with the operation answers
  EXPECT_EQ(second.completions, 1);
  // Further frames must not send anything again: the total stays one call for each of the three
  // receivers.
  h.frames(10);
  EXPECT_EQ(receiver->completions + first.completions + second.completions, 3);
}

TEST_F(Tweens, EndsInTheFrameADelayedCallOfTheSameLengthRuns) {
  struct Checker : Component {
    // -1 is a value the move from 0 to 9 never passes, so it would show that the call didn't run.
    float seen = -1;
    void look() { seen = object().transform.localPosition().x; }
  };
  Checker& checker = object.add<Checker>();
  h.frames(1);
  tween::moveTo(object, {.x = 9.0f, .time = 1.0f, .isLocal = true});
  checker.invoke(&Checker::look, 1.0f);
  h.advance(1.0);
  // The tween has to be updated before the delayed call in that frame; one step earlier x would be
  // 9 * 7/8 = 7.875.
  EXPECT_EQ(checker.seen, 9.0f);
}

TEST_F(Tweens, CompletionsCanChainTweensWithoutEnd) {
  SceneObject& spun = h.engine().createObject("Spun");
  Spinner& spinner = spun.add<Spinner>();
  h.frames(3);
  // 0.375 s of a 0.5 s leg is three quarters, and 0.75 * 360 = 270.
  expectRotation(spun.transform.rotation(), {0, 270, 0});
  h.advance(5.0);
  // Five seconds hold ten legs of 0.5 s.
  EXPECT_GE(spinner.legs, 10);
  // Each finished leg must be gone when the next one runs, or the count would grow with the chain.
  EXPECT_EQ(system().running(), 1u);
}

TEST_F(Tweens, LoopAndPingPongRepeatAndNeverComplete) {
  SceneObject& pinged = h.engine().createObject("Pinged");
  Receiver& pingReceiver = pinged.add<Receiver>();
  object.transform.setLocalPosition({0, 0, 0});
  tween::moveTo(object,
                {.x = 4.0f, .time = 1.0f, .loopType = "loop", .isLocal = true, .onComplete = "onComplete"});
  tween::moveTo(
      pinged, {.x = 4.0f, .time = 1.0f, .loopType = "pingPong", .isLocal = true, .onComplete = "onComplete"});
  // Frame counts add up, giving times of 0.5, 1.25, 2.25 and 2.625 s. At 1.25 s the loop is a
  // quarter into its second run, at 1, while the ping-pong is a quarter of the way back, at 3.
  const std::tuple<int, float, float> checks[] = {
      {4, 2.0f, 2.0f}, {6, 1.0f, 3.0f}, {8, 1.0f, 1.0f}, {3, 2.5f, 2.5f}};
  for (auto [frames, looped, ponged] : checks) {
    h.frames(frames);
    EXPECT_NEAR(object.transform.localPosition().x, looped, 1e-3f);
    EXPECT_NEAR(pinged.transform.localPosition().x, ponged, 1e-3f);
  }
  EXPECT_EQ(receiver->completions + pingReceiver.completions, 0);
  EXPECT_EQ(system().running(), 2u);
}

TEST_F(Tweens, StopLeavesValuesWhereTheyAreWithoutCompletion) {
  SceneObject& other = h.engine().createObject("Other");
  object.transform.setLocalPosition({0, 0, 0});
  tween::moveTo(object, {.x = 10.0f, .time = 1.0f, .isLocal = true, .onComplete = "onComplete"});
  tween::scaleTo(object, {.x = 3.0f, .time = 1.0f, .onComplete = "onComplete"});
  tween::moveTo(other, {.x = 10.0f, .time = 1.0f, .isLocal = true});
  h.frames(4);
  // Stops the move and the scale together, but only for this object.
  tween::stop(object);
  EXPECT_FALSE(system().isTweening(object));
  EXPECT_TRUE(system().isTweening(other));
  h.frames(8);
  // Still at the halfway value from the moment of the stop, though eight more frames have passed.
  EXPECT_NEAR(object.transform.localPosition().x, 5.0f, 1e-4f);
  EXPECT_EQ(other.transform.localPosition().x, 10.0f);
  EXPECT_EQ(receiver->completions, 0);

  tween::moveTo(object, {.x = 0.0f, .time = 1.0f, .isLocal = true});
  tween::moveTo(other, {.x = 0.0f, .time = 1.0f, .isLocal = true});
  h.frames(2);
  // Tweens on both objects are midway here, so the count drops to zero only if the stop covers the
  // whole engine.
  tween::stopAll(h.engine());
  EXPECT_EQ(system().running(), 0u);
}

TEST_F(Tweens, DestroyedObjectsEndTheirTweensQuietly) {
  SceneObject& doomed = h.engine().createObject("Doomed");
  // This tween loses the object it moves; the next one loses only its completion target and must
  // still reach 3.
  tween::moveTo(doomed, {.x = 3.0f, .time = 1.0f, .onComplete = "onComplete"});
  tween::moveTo(object, {.x = 3.0f, .time = 1.0f, .onComplete = "onComplete", .onCompleteTarget = &doomed});
  h.frames(2);
  h.engine().destroy(doomed);
  h.frames(20);
  EXPECT_EQ(system().running(), 0u);
  EXPECT_EQ(receiver->completions, 0);  // its completion went to the destroyed object: nobody
  EXPECT_NEAR(object.transform.position().x, 3.0f, 1e-4f);
}

TEST_F(Tweens, FollowScaledTimeUnlessToldOtherwiseAndWaitOutTheirDelay) {
  SceneObject& menu = h.engine().createObject("Menu");
  object.transform.setLocalPosition({0, 0, 0});
  // With time stopped, the first tween must not move, while the one that ignores the time scale
  // carries on.
  h.engine().time().timeScale = 0;
  tween::moveTo(object, {.x = 1.0f, .time = 1.0f, .isLocal = true});
  tween::moveTo(menu, {.x = 1.0f, .time = 1.0f, .delay = 0.5f, .isLocal = true, .ignoreTimeScale = true});
  h.frames(2);
  menu.transform.setLocalPosition({-1, 0, 0});  // moved during the delay: the tween starts from here
  // Eight frames make 1 s: 0.5 s of delay and half of the tween. From -1 to 1 that is 0; a start
  // taken when the tween was created would give 0.5.
  h.frames(6);
  EXPECT_EQ(object.transform.localPosition().x, 0.0f);
  EXPECT_NEAR(menu.transform.localPosition().x, 0.0f, 1e-4f);
  h.engine().time().timeScale = 1;
  // The object's tween only now gets its first 0.5 s, while the menu's reaches 1.5 s, delay plus
  // duration, and ends.
  h.frames(4);
  EXPECT_NEAR(object.transform.localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(menu.transform.localPosition().x, 1.0f);
}
