// Short swings of the view and the weapon that follow the camera animator's triggers (a melee
// swing, a reload, a switch): each trigger plays a small arc of angles that the camera and the
// weapon add to their own.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class Animator;
}

namespace kit {

class ViewAnimOffsets : public engine::Component {
 public:
  engine::Vec3 cameraAngleAnim;  // degrees added to the camera's rest angles
  engine::Vec3 weaponAngleAnim;  // degrees the weapon's roll and angles take from the animation
  float swingAngle = 6;          // peak of a melee swing's arc
  float reloadAngle = 4;         // peak of a reload's dip
  float arcTime = 0.35f;         // seconds an arc lasts
  engine::Ref<engine::Animator> cameraAnimator;  // empty: the main camera's

  void onUpdate() override;

  static void describe(engine::Describe<ViewAnimOffsets>& d);

 private:
  engine::Vec3 peak_;  // the running arc's peak
  float arcStart_ = -1;
};

}  // namespace kit
