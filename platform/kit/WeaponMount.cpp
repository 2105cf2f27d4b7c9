// The weapon pivot's bob and sprint swing.
#include "platform/kit/WeaponMount.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/PlayerWalker.h"

namespace kit {

using engine::Vec3;

void WeaponMount::onCreate() {
  if (!walker) walker = getInParent<PlayerWalker>();
  rest_ = transform().localPosition();
}

void WeaponMount::onUpdate() {
  float dt = time().deltaTime;
  if (dt <= 0) return;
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
      .field("walker", &WeaponMount::walker);
}

}  // namespace kit
