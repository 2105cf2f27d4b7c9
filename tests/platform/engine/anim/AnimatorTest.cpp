// Animator states and their normalised time, parameters, triggers and the record of what was set.
#include <gtest/gtest.h>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/anim/Animator.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Runs one Animator at 0.02 s a frame with a looping two-second Idle and a clamped half-second
// Fire. The states are set before the first frame, and the first in the list becomes the current
// one. Frames move the normalised time on and play() switches state. Parameter changes, triggers
// and plays are also appended to a bounded record, stamped with the frame number.
class Animators : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngine(h.engine().registry());
    anim.states = {{"Idle", 2.0f, true}, {"Fire", 0.5f, false}};
  }
  harness::Harness h{0.02f};
  SceneObject& object = h.engine().createObject("Weapon");
  Animator& anim = object.add<Animator>();
};

}  // namespace

TEST_F(Animators, NormalisedTimeFollowsFrameTimeSpeedAndLoopMode) {
  h.frames(1);
  EXPECT_EQ(anim.currentState(), "Idle");  // the first state
  h.frames(49);
  // 50 frames of 0.02 s make one second, half of Idle's two.
  EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-4f);
  anim.speed = 2;
  // At speed 2 these frames cover 4 s, two more rounds on top of 0.5.
  h.frames(100);
  EXPECT_NEAR(anim.normalizedTime(), 2.5f, 1e-3f);  // a loop counts its rounds

  anim.play("Fire");
  EXPECT_TRUE(anim.isInState("Fire"));
  EXPECT_EQ(anim.normalizedTime(), 0.0f);
  // Speed is still 2, so five frames cover 0.2 s of Fire's 0.5 s.
  h.frames(5);
  EXPECT_NEAR(anim.normalizedTime(), 0.4f, 1e-4f);
  h.frames(50);
  EXPECT_EQ(anim.normalizedTime(), 1.0f);  // a clamped state holds its end

  anim.play("Idle", 0.25f);
  h.engine().time().timeScale = 0;
  h.frames(10);
  EXPECT_EQ(anim.normalizedTime(), 0.25f);  // a frozen game freezes its animation
}

TEST_F(Animators, UnknownStatesAreLoggedOnceAndChangeNothing) {
  h.frames(1);
  anim.play("Fly");
  anim.play("Fly");
  EXPECT_EQ(anim.currentState(), "Idle");
  EXPECT_EQ(std::count(h.log().begin(), h.log().end(), "Animator on Weapon has no state \"Fly\""), 1);
}

TEST_F(Animators, ParametersAndTriggersAreKeptAndRecorded) {
  EXPECT_FALSE(anim.getBool("walk"));  // never set
  EXPECT_EQ(anim.getFloat("aim"), 0.0f);
  h.frames(3);
  anim.setBool("walk", true);
  anim.setFloat("aim", 0.75f);
  anim.setInteger("weapon", 4);
  anim.setTrigger("Fire");
  h.frames(2);
  EXPECT_TRUE(anim.getBool("walk"));
  EXPECT_EQ(anim.getFloat("aim"), 0.75f);
  EXPECT_EQ(anim.getInteger("weapon"), 4);
  EXPECT_TRUE(anim.getTrigger("Fire"));  // nothing consumes a trigger
  anim.resetTrigger("Fire");
  EXPECT_FALSE(anim.getTrigger("Fire"));
  anim.play("Fire", 0.5f);

  using K = Animator::RecordKind;
  // The last number is the frame of the call: 3 after the first run, 5 after two more. Booleans
  // and integers are recorded as floats, and Play keeps its start time as the value.
  const std::vector<std::tuple<std::string, K, float, std::int64_t>> expected = {
      {"walk", K::Bool, 1.0f, 3},    {"aim", K::Float, 0.75f, 3},        {"weapon", K::Int, 4.0f, 3},
      {"Fire", K::Trigger, 1.0f, 3}, {"Fire", K::ResetTrigger, 0.0f, 5}, {"Fire", K::Play, 0.5f, 5}};
  ASSERT_EQ(anim.records().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& r = anim.records()[i];
    EXPECT_EQ(std::tie(r.name, r.kind, r.value, r.frame), expected[i]) << "record " << i;
  }
}

TEST_F(Animators, RecordKeepsTheLatestWhenSetEveryFrame) {
  // More values than the record holds, so the oldest are overwritten.
  for (int i = 0; i < 5000; ++i) anim.setFloat("pitch", static_cast<float>(i));
  EXPECT_EQ(anim.records().size(), Animator::kRecordLimit);
  EXPECT_EQ(anim.records().back().value, 4999.0f);
  // Oldest first, in the order they were set, across the wrap of the ring.
  float expected = 5000.0f - static_cast<float>(Animator::kRecordLimit);
  for (const auto& r : anim.records()) EXPECT_EQ(r.value, expected++);
}

TEST_F(Animators, CopiesStartAfreshInTheirFirstState) {
  h.frames(1);
  // The source gets a state, a parameter and records of its own, so a copy that carried any of
  // them over would show it below.
  anim.play("Fire");
  anim.setBool("dead", true);
  anim.applyRootMotion = true;
  SceneObject& copy = h.engine().instantiate(object);
  auto* c = copy.get<Animator>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->currentState(), "Idle");
  EXPECT_FALSE(c->getBool("dead"));
  EXPECT_TRUE(c->records().empty());
  EXPECT_TRUE(c->applyRootMotion);
}
