// Arcs of the view and the weapon played from the camera animator's triggers.
#include "platform/kit/ViewAnimOffsets.h"

#include <array>
#include <cmath>

#include "platform/engine/anim/Animator.h"
#include "platform/engine/render/Camera.h"

namespace kit {

using engine::Vec3;

void ViewAnimOffsets::onUpdate() {
  if (!cameraAnimator)
    if (engine::Camera* cam = engine::Camera::main(engine())) cameraAnimator = cam->get<engine::Animator>();
  float now = static_cast<float>(time().time);
  if (engine::Animator* a = cameraAnimator.get()) {
    struct Arc {
      const char* trigger;
      Vec3 peak;
    };
    const std::array<Arc, 7> arcs = {{{"CamMeleeSwingLeft", {0, swingAngle, swingAngle}},
                                      {"CamMeleeSwingRight", {0, -swingAngle, -swingAngle}},
                                      {"CamSwitch", {reloadAngle, 0, 0}},
                                      {"CamReloadSingle", {reloadAngle * 0.5f, 0, reloadAngle * 0.5f}},
                                      {"CamReloadMP5", {reloadAngle, 0, reloadAngle}},
                                      {"CamReloadAK47", {reloadAngle, reloadAngle, reloadAngle}},
                                      {"CamReloadPistol", {reloadAngle, 0, -reloadAngle}}}};
    // The triggers are consumed here: each one plays its arc once.
    for (const Arc& arc : arcs)
      if (a->getTrigger(arc.trigger)) {
        a->resetTrigger(arc.trigger);
        peak_ = arc.peak;
        arcStart_ = now;
      }
  }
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
