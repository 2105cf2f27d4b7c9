// Mines.
#include "platform/kit/Mine.h"

#include "platform/engine/Registry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/Damage.h"
#include "platform/kit/NpcHealth.h"

namespace kit {

// Goes off on any positive damage or on contact, both leading to explode(), which acts only once.
// A blast that reaches it exactly at its edge deals zero and leaves it unexploded.
void Mine::applyDamage(float amount) {
  if (amount > 0) explode();
}

void Mine::onTriggerEnter(engine::Collider& other) {
  const engine::SceneObject& o = other.object();
  // The parent search lets a collider on a character's limb count.
  if (o.compareTag("Player") || o.getInParent<NpcHealth>()) explode();
}

void Mine::explode() {
  if (exploded) return;
  // Set before detonate(), whose sweep over Mines may reach this one again.
  exploded = true;
  object().setActive(false);
  detonate(engine(), transform().position(), blastRadius, blastDamage, blastForce, &object(), false);
}

void Mine::describe(engine::Describe<Mine>& d) {
  d.field("blastRadius", &Mine::blastRadius)
      .field("blastDamage", &Mine::blastDamage)
      .field("blastForce", &Mine::blastForce)
      .field("exploded", &Mine::exploded);
}

}  // namespace kit
