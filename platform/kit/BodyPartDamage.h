// A struck part of a character's body (a collider on the characters' layer) that forwards the
// attack to the character: through the part's hit box when it has one (its multiplier, the head
// rule), else straight to the character's health.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class NpcBrain;
class NpcHealth;

class BodyPartDamage : public engine::Component {
 public:
  engine::Ref<NpcHealth> health;  // empty: in the parents
  engine::Ref<NpcBrain> brain;    // empty: in the parents

  // The character still fights: its brain is on.
  bool brainEnabled() const;
  void applyDamage(float amount, engine::Vec3 direction, engine::Vec3 attackerPosition,
                   engine::SceneObject* attacker, bool byPlayer, bool explosion);

  void onCreate() override;

  static void describe(engine::Describe<BodyPartDamage>& d);
};

}  // namespace kit
