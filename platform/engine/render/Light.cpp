// Light fields.
#include "platform/engine/render/Light.h"

#include "platform/engine/Registry.h"

namespace engine {

// Pairs the name of each light setting with the member that holds it, so all six are described in
// one place.
void Light::describe(Describe<Light>& d) {
  d.field("type", &Light::type)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows)
      .field("color", &Light::color);
}

}  // namespace engine
