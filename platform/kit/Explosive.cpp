// Explosive objects.
#include "platform/kit/Explosive.h"

#include "platform/engine/Registry.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/kit/Damage.h"

namespace kit {

// Wears down hit points and, once they reach zero, sets off a single blast through detonate().
// With 20 points, two hits of 12 leave 8 and then -4, which explodes.
void Explosive::applyDamage(float amount) {
  if (exploded) return;
  hitPoints -= amount;
  if (hitPoints <= 0) explode();
}

void Explosive::explode() {
  if (exploded) return;
  // Set before detonate(), whose sweep over Explosives may come back to this one or to a neighbour
  // that hits it again.
  exploded = true;
  object().setActive(false);
  detonate(engine(), transform().position(), blastRadius, blastDamage, blastForce, &object(), false,
           effect.get());
}

void Explosive::describe(engine::Describe<Explosive>& d) {
  d.field("hitPoints", &Explosive::hitPoints)
      .field("blastRadius", &Explosive::blastRadius)
      .field("blastDamage", &Explosive::blastDamage)
      .field("blastForce", &Explosive::blastForce)
      .field("exploded", &Explosive::exploded)
      .field("effect", &Explosive::effect);
}

}  // namespace kit
