// The weapon pivot's sprint swing, recovery, raise and dead-zone turn.
#include "platform/kit/WeaponMount.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

using engine::Vec3;

// How long the pivot waits for the weapon to tell it is back in the ready pose.
constexpr float kStampWait = 0.5f;

// Turns the pivot by the sum of two offsets: the animation offset, which eases between sprint,
// recovery and rest, and the dead-zone angles, which take the view's turns first. raise and
// turnInDeadZone only set this state; onUpdate eases it and writes the rotation. Bounds and
// recovery times are read from the current weapon on each call, so they follow a change of weapon
// at once.
static CarriedWeapon* currentWeapon(const WeaponMount& mount) {
  auto* controller = mount.getInParent<PlayerController>();
  return controller && controller->inventory ? controller->inventory->currentCarried() : nullptr;
}

engine::Vec2 WeaponMount::turnInDeadZone(bool deadZone, float yaw, float pitch) {
  deadZone_ = deadZone;
  if (!deadZone) return {yaw, pitch};
  const CarriedWeapon* weapon = currentWeapon(*this);
  const WeaponHandling feel = weapon ? weapon->handling() : WeaponHandling{};
  float wantYaw = deadZoneAngles.x + yaw, wantPitch = deadZoneAngles.y + pitch;
  deadZoneAngles.x = std::clamp(wantYaw, -feel.horizontalDZ, feel.horizontalDZ);
  deadZoneAngles.y = std::clamp(wantPitch, -feel.verticalDZLower, feel.verticalDZUpper);
  // With a bound of 10, the weapon at 8 and a turn of 5, the weapon stops at 10 and the view gets
  // the other 3.
  return {wantYaw - deadZoneAngles.x, wantPitch - deadZoneAngles.y};
}

void WeaponMount::raise(bool vertical) {
  animOffsetTarget = vertical ? raiseUpright : raiseSideways;
  // A recovery still under way would overwrite the raise offset on the next update.
  recovering_ = false;
}

void WeaponMount::onUpdate() {
  float dt = time().deltaTime;
  if (dt <= 0) return;
  if (!walker) walker = getInParent<PlayerWalker>();
  // The share is capped at 1 so that a long frame lands on zero instead of swinging past it.
  if (!deadZone_) deadZoneAngles = deadZoneAngles * (1 - std::min(1.0f, deadZoneReturn * dt));
  bool sprinting = walker && walker->sprintActive;
  const CarriedWeapon* weapon = currentWeapon(*this);
  const WeaponHandling feel = weapon ? weapon->handling() : WeaponHandling{};
  float now = static_cast<float>(time().time);
  if (sprinting) {
    animOffsetTarget = engine::lerp(animOffsetTarget, sprintOffset, std::min(1.0f, offsetSpeed * dt));
    recovering_ = true;
    // Taken on each sprinting frame, so after a short sprint the recovery starts from where the
    // swing had got to.
    recoverFrom_ = animOffsetTarget;
    sprintLeft_ = now;
  } else if (recovering_ && feel.recoveryTimeAmt > 0 && now - sprintLeft_ < feel.recoveryTimeAmt + kStampWait) {
    // Back in the ready pose (stamped when the weapon got there): up by the moment it may fire.
    if (feel.recoveryTime >= sprintLeft_) {
      // The square slows the end of the movement: halfway through the recovery time `left` is 0.5
      // and a quarter of the offset remains.
      float left = std::max(0.0f, 1 - (now - feel.recoveryTime) / feel.recoveryTimeAmt);
      animOffsetTarget = recoverFrom_ * (left * left);
      recovering_ = left > 0;
    }
  } else {
    recovering_ = false;
    animOffsetTarget = engine::lerp(animOffsetTarget, Vec3{}, std::min(1.0f, offsetSpeed * dt));
  }
  // The dead-zone pitch counts upwards, against the pivot's x angle, so it is subtracted. The roll
  // in z is not applied here.
  transform().setLocalEulerAngles({animOffsetTarget.x - deadZoneAngles.y, deadZoneAngles.x, 0});
}

void WeaponMount::describe(engine::Describe<WeaponMount>& d) {
  d.field("animOffsetTarget", &WeaponMount::animOffsetTarget)
      .field("sprintOffset", &WeaponMount::sprintOffset)
      .field("offsetSpeed", &WeaponMount::offsetSpeed)
      .field("raiseUpright", &WeaponMount::raiseUpright)
      .field("raiseSideways", &WeaponMount::raiseSideways)
      .field("walker", &WeaponMount::walker)
      .field("deadZoneAngles", &WeaponMount::deadZoneAngles)
      .field("deadZoneReturn", &WeaponMount::deadZoneReturn);
}

}  // namespace kit
