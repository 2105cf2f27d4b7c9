// Registration of the commando maps' cut scenes, pickups and hazards.
#include "game/commando/CommandoExtras.h"

#include "game/commando/CutScene.h"
#include "platform/engine/Registry.h"

namespace game {

void registerCommandoExtras(engine::Registry& registry) {
  registry.add<cutsceneHandler>("cutsceneHandler");
  registry.add<CutSceneScript>("CutSceneScript");
  registry.add<MoveForCutScene>("MoveForCutScene");
  registry.add<cutscenemanger>("cutscenemanger");
}

}  // namespace game
