// Registration of the engine's own component types. Each subsystem adds its line here.
#include "platform/engine/EngineTypes.h"

#include "platform/engine/Registry.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ShapeRenderer.h"

namespace engine {

void registerEngine(Registry& registry) {
  registry.add<Animator>("Animator");
  registry.add<AudioSource>("AudioSource");
  registry.add<Camera>("Camera");
  registry.add<ShapeRenderer>("ShapeRenderer");
  registry.add<Light>("Light");
  registry.add<ParticleSystem>("ParticleSystem");
  registry.add<NavAgent>("NavAgent");
}

}  // namespace engine
