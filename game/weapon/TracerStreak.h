// A tracer as a shooter shows it: a thin bright line from the muzzle to where the shot ended, fading
// out over a few frames, then back to the object pool. It draws through the quad `ShapeRenderer`s
// of its children, each stretched over an equal stretch of the line and turned about it to face the
// eye; each is as wide as its distance from the eye asks, so the far end still reads.
#pragma once

#include "platform/engine/Component.h"

namespace game {

class TracerStreak : public engine::Component {
 public:
  float fadeTime = 0.1f;          // seconds from full brightness to gone
  float widthPerMetre = 0.0028f;  // width at a metre from the eye (under two pixels at any distance)
  float minWidth = 0.003f;

  // Shows a streak from `from` to `to`.
  void fly(engine::Vec3 from, engine::Vec3 to);
  // Seconds since the streak started; below 0 while none shows.
  float age() const { return age_; }

  void onLateUpdate() override;

  static void describe(engine::Describe<TracerStreak>& d);

 private:
  void place();
  engine::Vec3 from_, to_;
  float age_ = -1;
};

}  // namespace game
