// Registration of the core game module and the reset of its class-wide values.
#include "game/core/CoreTypes.h"

#include "game/core/GameManager.h"
#include "platform/engine/Registry.h"

namespace game {

void registerCore(engine::Registry& registry) { registry.addStaticsReset(&GameManager::resetStatics); }

}  // namespace game
