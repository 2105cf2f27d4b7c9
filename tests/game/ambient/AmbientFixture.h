// An engine with the game's types, tweens, touch controls and audio, for the ambient components.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "game/Registration.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/touch/TouchControls.h"
#include "platform/tween/TweenSystem.h"
#include "support/Harness.h"

namespace ambienttest {

class AmbientFixture : public ::testing::Test {
 protected:
  explicit AmbientFixture(float frameTime = 0.125f) : h(frameTime) {
    game::registerAll(h.engine().registry());
    tween::addTweens(h.engine());
    controls = &touch::addTouchControls(h.engine());
    audio = &engine::addAudio(h.engine(), std::string(GAME_SOURCE_DIR) + "/content");
  }

  engine::SceneObject& make(const std::string& name, engine::SceneObject* parent = nullptr) {
    return h.engine().createObject(name, parent);
  }

  // A moment of a timeline and whether a flag holds then.
  struct Moment {
    double at;
    bool holds;
  };
  // Steps to each moment in turn, from the start, and checks the flag there.
  template <class Flag>
  void expectTimeline(std::initializer_list<Moment> timeline, Flag flag) {
    double now = 0;
    for (const Moment& m : timeline) {
      h.advance(m.at - now);
      now = m.at;
      SCOPED_TRACE(now);
      EXPECT_EQ(flag(), m.holds);
    }
  }

  harness::Harness h;  // 0.125 s frames by default: exact in binary, so durations end on a frame
  touch::TouchControls* controls = nullptr;
  engine::AudioSystem* audio = nullptr;
};

// The angle in degrees between a rotation and the one the Euler angles give.
inline float offBy(engine::Quat actual, engine::Vec3 euler) {
  return engine::angleBetween(actual, engine::Quat::euler(euler));
}

}  // namespace ambienttest
