// Registration of the engine's own component types. Each subsystem adds its line here.
#include "platform/engine/EngineTypes.h"

#include "platform/engine/Registry.h"

namespace engine {

void registerEngine(Registry& registry) { (void)registry; }

}  // namespace engine
