// Body-part hit boxes of NPC characters.
#include "platform/kit/HitBox.h"

#include "platform/engine/Registry.h"

namespace kit {

// Reports each hit to an optional class-wide hook, then scales the damage and forwards it to a
// character's health. With a multiplier of 10, a hit of 5 arrives as 50.
std::function<void(HitBox&)> HitBox::hitReport;

void HitBox::applyDamage(float amount, engine::Vec3 direction, engine::Vec3 attackerPosition,
                         engine::SceneObject* attacker, bool byPlayer, bool explosion) {
  // Runs even when no health is found below.
  if (hitReport) hitReport(*this);
  NpcHealth* target = health ? health.get() : getInParent<NpcHealth>();
  if (target)
    target->applyDamage(amount * damageMultiplier, direction, attackerPosition, attacker, byPlayer,
                        explosion);
}

void HitBox::describe(engine::Describe<HitBox>& d) {
  d.field("damageMultiplier", &HitBox::damageMultiplier).field("health", &HitBox::health);
}

}  // namespace kit
