// Body parts forwarding attacks to their character.
#include "platform/kit/BodyPartDamage.h"

#include "platform/engine/Registry.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcHealth.h"

namespace kit {

// Links left empty are filled from the parents once, at creation, and each attack then goes on
// with its arguments unchanged to one receiver at most.
void BodyPartDamage::onCreate() {
  if (!health) health = getInParent<NpcHealth>();
  if (!brain) brain = getInParent<NpcBrain>();
}

bool BodyPartDamage::brainEnabled() const { return brain && brain->isActiveAndEnabled(); }

void BodyPartDamage::applyDamage(float amount, engine::Vec3 direction, engine::Vec3 attackerPosition,
                                 engine::SceneObject* attacker, bool byPlayer, bool explosion) {
  // The hit box takes the attack alone, since telling health as well could count one strike twice.
  // With neither present the attack is dropped.
  if (HitBox* box = get<HitBox>())
    box->applyDamage(amount, direction, attackerPosition, attacker, byPlayer, explosion);
  else if (health)
    health->applyDamage(amount, direction, attackerPosition, attacker, byPlayer, explosion);
}

void BodyPartDamage::describe(engine::Describe<BodyPartDamage>& d) {
  d.field("health", &BodyPartDamage::health).field("brain", &BodyPartDamage::brain);
}

}  // namespace kit
