// Falling objects.
#include "platform/kit/FallingProp.h"

#include "platform/engine/Registry.h"
#include "platform/engine/physics/Rigidbody.h"

namespace kit {

// Keeps the rigid body disabled from creation until accumulated damage uses up the hit points,
// then enables it once. A prop already marked fallen when created is not held.
void FallingProp::onCreate() {
  if (!body) body = get<engine::Rigidbody>();
  // Held in place until knocked loose.
  if (body && !fallen) body->setEnabled(false);
}

void FallingProp::applyDamage(float amount) {
  // Once loose, further damage changes nothing here.
  if (fallen) return;
  hitPoints -= amount;
  if (hitPoints > 0) return;
  fallen = true;
  if (body) body->setEnabled(true);
}

void FallingProp::describe(engine::Describe<FallingProp>& d) {
  d.field("hitPoints", &FallingProp::hitPoints)
      .field("fallen", &FallingProp::fallen)
      .field("body", &FallingProp::body);
}

}  // namespace kit
