// Registration of the commando mission controller.
#include "game/commando/CommandoTypes.h"

#include "game/commando/GameController.h"
#include "platform/engine/Registry.h"

namespace game {

void registerCommando(engine::Registry& registry) { registry.add<GameController>("GameController"); }

}  // namespace game
