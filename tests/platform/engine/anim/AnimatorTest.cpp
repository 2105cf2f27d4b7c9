// Animator states and their normalised time, parameters and triggers.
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

TEST_F(Animators, ParametersAndTriggersAreKeptAndCounted) {
  EXPECT_FALSE(anim.getBool("walk"));  // never set
  EXPECT_EQ(anim.getFloat("aim"), 0.0f);
  h.frames(3);
  anim.setBool("walk", true);
  anim.setFloat("aim", 0.75f);
  anim.setInteger("weapon", 4);
  anim.setTrigger("Fire");
  anim.setTrigger("Fire");
  h.frames(2);
  EXPECT_TRUE(anim.getBool("walk"));
  EXPECT_EQ(anim.getFloat("aim"), 0.75f);
  EXPECT_EQ(anim.getInteger("weapon"), 4);
  // Each kind of value is kept apart under one name.
  EXPECT_EQ(anim.getFloat("walk"), 0.0f);
  EXPECT_FALSE(anim.getBool("weapon"));
  EXPECT_TRUE(anim.getTrigger("Fire"));  // nothing consumes a trigger
  anim.resetTrigger("Fire");
  anim.resetTrigger("Jump");  // never set: nothing happens
  EXPECT_FALSE(anim.getTrigger("Fire"));
  EXPECT_EQ(anim.triggerCount("Fire"), 2);
  EXPECT_EQ(anim.triggerCount("Jump"), 0);
  // More names than it has room for at first are kept too.
  for (std::size_t i = 0; i < Animator::kParametersKept + 8; ++i)
    anim.setInteger("n" + std::to_string(i), static_cast<int>(i));
  EXPECT_EQ(anim.getInteger("n30"), 30);
  EXPECT_EQ(anim.getInteger("weapon"), 4);
}

TEST_F(Animators, CopiesStartAfreshInTheirFirstState) {
  h.frames(1);
  anim.play("Fire");
  anim.setBool("dead", true);
  anim.setTrigger("Hit");
  anim.applyRootMotion = true;
  SceneObject& copy = h.engine().instantiate(object);
  auto* c = copy.get<Animator>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->currentState(), "Idle");
  EXPECT_FALSE(c->getBool("dead"));
  EXPECT_EQ(c->triggerCount("Hit"), 0);
  EXPECT_TRUE(c->applyRootMotion);
}
