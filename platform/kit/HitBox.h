// A part of a character's body that takes hits and passes the scaled damage on to its health.
#pragma once

#include <functional>

#include "platform/kit/NpcHealth.h"

namespace kit {

class HitBox : public engine::Component {
 public:
  float damageMultiplier = 1;     // 10 or more marks a head
  engine::Ref<NpcHealth> health;  // empty: the nearest NpcHealth in the parents

  // What the game does on each hit before the damage is passed on; reset with the module.
  static std::function<void(HitBox&)> hitReport;

  bool isHead() const { return damageMultiplier >= 10; }
  void applyDamage(float amount) { applyDamage(amount, {}, {}, nullptr, false, false); }
  // The same with the attack's details, which the health passes on to the brain.
  void applyDamage(float amount, engine::Vec3 direction, engine::Vec3 attackerPosition,
                   engine::SceneObject* attacker, bool byPlayer, bool explosion);

  static void describe(engine::Describe<HitBox>& d);
};

}  // namespace kit
