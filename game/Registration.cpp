// Registers every component type: the engine's, the platform layers' and each game module's.
#include "game/Registration.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/Registry.h"

namespace game {

void registerAll(engine::Registry& registry) { engine::registerEngine(registry); }

}  // namespace game
