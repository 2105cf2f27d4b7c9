// Arcs of the view and the weapon played from the camera animator's triggers.
#include "platform/kit/ViewAnimOffsets.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/render/Camera.h"

namespace kit {

using engine::Vec3;

// Polls the camera animator each frame, turns a raised trigger into the peak of an arc, and writes
// the arc's present height to the two public angles. One arc runs at a time: peak_ and arcStart_
// hold it, so a new trigger replaces the running arc at once, and of several raised in the same
// frame the last in the list wins. With no arc running both angles go back to zero.
void ViewAnimOffsets::onUpdate() {
  if (!cameraAnimator)
    if (engine::Camera* cam = engine::Camera::main(engine())) cameraAnimator = cam->get<engine::Animator>();
  float now = static_cast<float>(time().time);
  if (engine::Animator* a = cameraAnimator.get()) {
    // The trigger names are made once: names built every frame were the fight's only allocations.
    static const std::array<std::string, 7> kTriggers = {"CamMeleeSwingLeft", "CamMeleeSwingRight", "CamSwitch",
                                                         "CamReloadSingle",   "CamReloadMP5",       "CamReloadAK47",
                                                         "CamReloadPistol"};
    // Matched to kTriggers by index, so the two lists must keep the same order.
    const std::array<Vec3, 7> peaks = {{{0, swingAngle, swingAngle},
                                        {0, -swingAngle, -swingAngle},
                                        {reloadAngle, 0, 0},
                                        {reloadAngle * 0.5f, 0, reloadAngle * 0.5f},
                                        {reloadAngle, 0, reloadAngle},
                                        {reloadAngle, reloadAngle, reloadAngle},
                                        {reloadAngle, 0, -reloadAngle}}};
    // The triggers are consumed here: each one plays its arc once.
    for (std::size_t i = 0; i < kTriggers.size(); ++i)
      if (a->getTrigger(kTriggers[i])) {
        a->resetTrigger(kTriggers[i]);
        peak_ = peaks[i];
        arcStart_ = now;
      }
  }
  // With no arc running, or an arcTime of zero or less, t is 1 and the height is 0. With arcTime
  // 0.35, t reaches 0.5 after 0.175 s, where the sine is 1: the weapon then has the full peak and
  // the camera half of it.
  float t = arcStart_ >= 0 && arcTime > 0 ? (now - arcStart_) / arcTime : 1.0f;
  float s = t < 1 ? std::sin(engine::kPi * t) : 0.0f;
  if (t >= 1) arcStart_ = -1;
  cameraAngleAnim = peak_ * (s * 0.5f);
  weaponAngleAnim = peak_ * s;
}

void ViewAnimOffsets::describe(engine::Describe<ViewAnimOffsets>& d) {
  d.field("cameraAngleAnim", &ViewAnimOffsets::cameraAngleAnim)
      .field("weaponAngleAnim", &ViewAnimOffsets::weaponAngleAnim)
      .field("swingAngle", &ViewAnimOffsets::swingAngle)
      .field("reloadAngle", &ViewAnimOffsets::reloadAngle)
      .field("arcTime", &ViewAnimOffsets::arcTime)
      .field("cameraAnimator", &ViewAnimOffsets::cameraAnimator);
}

}  // namespace kit
