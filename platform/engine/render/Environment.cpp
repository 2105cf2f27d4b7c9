// Environment fields and the scene's environment look-up.
#include "platform/engine/render/Environment.h"

#include "platform/engine/Engine.h"

namespace engine {

void Environment::describe(Describe<Environment>& d) {
  d.field("skyColor", &Environment::skyColor)
      .field("horizonColor", &Environment::horizonColor)
      .field("groundColor", &Environment::groundColor)
      .field("ambientIntensity", &Environment::ambientIntensity)
      .field("fogStart", &Environment::fogStart)
      .field("fogEnd", &Environment::fogEnd)
      .field("shadowDistance", &Environment::shadowDistance);
}

const Environment* Environment::of(const Engine& engine) {
  // Drawn every frame: a walk, not a list.
  const Environment* found = nullptr;
  engine.forEach<Environment>([&](const Environment& e) {
    if (!found && e.enabled()) found = &e;
  });
  return found;
}

}  // namespace engine
