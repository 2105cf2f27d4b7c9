// Breakable objects.
#include "platform/kit/Breakable.h"

#include "platform/engine/Registry.h"

namespace kit {

// Damage wears hitPoints down until a strike brings them to zero or below and the swap follows:
// from 30, strikes of 20 and 10 break it.
void Breakable::applyDamage(float amount) {
  if (broken) return;
  hitPoints -= amount;
  if (hitPoints > 0) return;
  // Further damage now returns at the top, so the swap happens once.
  broken = true;
  if (brokenVersion) {
    brokenVersion->transform.setPosition(transform().position());
    brokenVersion->transform.setRotation(transform().rotation());
    brokenVersion->setActive(true);
  }
  object().setActive(false);
}

void Breakable::describe(engine::Describe<Breakable>& d) {
  d.field("hitPoints", &Breakable::hitPoints)
      .field("broken", &Breakable::broken)
      .field("brokenVersion", &Breakable::brokenVersion);
}

}  // namespace kit
