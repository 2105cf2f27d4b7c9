// Registration of the commando maps' cut scenes, pickups and hazards.
#include "game/commando/CommandoExtras.h"

#include "game/commando/CompanionWiring.h"
#include "game/commando/CutScene.h"
#include "game/commando/EnemyHealthbar.h"
#include "game/commando/Hazards.h"
#include "game/commando/MiniMap.h"
#include "game/commando/Pickups.h"
#include "platform/engine/Registry.h"

namespace game {

// Adds the component types of the commando maps to the given registry, each under a string that
// matches its class name exactly, so renaming a class here means deciding whether its string may
// change too. It creates no components itself.
void registerCommandoExtras(engine::Registry& registry) {
  registry.add<cutsceneHandler>("cutsceneHandler");
  registry.add<CutSceneScript>("CutSceneScript");
  registry.add<MoveForCutScene>("MoveForCutScene");
  registry.add<cutscenemanger>("cutscenemanger");
  registry.add<GiveGernade>("GiveGernade");
  registry.add<IncreseHealth>("IncreseHealth");
  registry.add<pickupgun>("pickupgun");
  registry.add<FireProjectile>("FireProjectile");
  registry.add<rocketscript>("rocketscript");
  registry.add<EnemyHealthbar>("EnemyHealthbar");
  registry.add<CompanionScript>("CompanionScript");
  registry.add<SquadMemberSetter>("SquadMemberSetter");
  registry.add<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate");
  registry.add<MiniMap>("MiniMap");
  registry.add<MiniMapMarker>("MiniMapMarker");
  // The list is a static member, so it outlives any single marker and has to be emptied
  // explicitly. The lambda captures nothing and therefore stays valid after this function returns.
  registry.addStaticsReset([] { MiniMapMarker::shown.clear(); });
}

}  // namespace game
