// The weapon pivot's bob and sprint swing.
#include "platform/kit/WeaponMount.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

using engine::Vec3;

void WeaponMount::onCreate() {
  if (!walker) walker = getInParent<PlayerWalker>();
  rest_ = transform().localPosition();
}

engine::Vec2 WeaponMount::turnInDeadZone(bool deadZone, float yaw, float pitch) {
  deadZone_ = deadZone;
  if (!deadZone) return {yaw, pitch};
  auto* controller = getInParent<PlayerController>();
  CarriedWeapon* weapon = controller && controller->inventory ? controller->inventory->currentCarried() : nullptr;
  const WeaponHandling feel = weapon ? weapon->handling() : WeaponHandling{};
  float wantYaw = deadZoneAngles.x + yaw, wantPitch = deadZoneAngles.y + pitch;
  deadZoneAngles.x = std::clamp(wantYaw, -feel.horizontalDZ, feel.horizontalDZ);
  deadZoneAngles.y = std::clamp(wantPitch, -feel.verticalDZLower, feel.verticalDZUpper);
  return {wantYaw - deadZoneAngles.x, wantPitch - deadZoneAngles.y};
}

void WeaponMount::onUpdate() {
  float dt = time().deltaTime;
  if (dt <= 0) return;
  if (!deadZone_) deadZoneAngles = deadZoneAngles * (1 - std::min(1.0f, deadZoneReturn * dt));
  transform().setLocalEulerAngles({-deadZoneAngles.y, deadZoneAngles.x, 0});
  bool sprinting = walker && walker->sprintActive;
  bool walking = walker && walker->moving && walker->grounded;
  Vec3 want = sprinting ? sprintOffset : Vec3{};
  animOffsetTarget = engine::lerp(animOffsetTarget, want, std::min(1.0f, offsetSpeed * dt));
  if (walking) phase_ += dt * bobSpeed * (sprinting ? 1.4f : 1.0f);
  float bob = walking ? std::sin(phase_) * bobAmount : 0.0f;
  transform().setLocalPosition(rest_ + Vec3{0, bob, 0});
}

void WeaponMount::describe(engine::Describe<WeaponMount>& d) {
  d.field("animOffsetTarget", &WeaponMount::animOffsetTarget)
      .field("sprintOffset", &WeaponMount::sprintOffset)
      .field("offsetSpeed", &WeaponMount::offsetSpeed)
      .field("bobAmount", &WeaponMount::bobAmount)
      .field("bobSpeed", &WeaponMount::bobSpeed)
      .field("walker", &WeaponMount::walker)
      .field("deadZoneAngles", &WeaponMount::deadZoneAngles)
      .field("deadZoneReturn", &WeaponMount::deadZoneReturn);
}

}  // namespace kit
