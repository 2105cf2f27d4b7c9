// Registration of the mission scene's components and the reset of their class-wide values.
#include "game/sniper/MissionTypes.h"

#include "game/sniper/MissionEvents.h"
#include "game/sniper/MissionFlow.h"
#include "game/sniper/SniperController.h"
#include "game/sniper/Targets.h"
#include "game/sniper/gameManager.h"
#include "platform/engine/Registry.h"

namespace game {

// Makes the sniper mission's components known to the registry by name and gives it a function that
// clears their class-wide values. That function is handed over as a pointer, to be called by the
// registry and not during registration. It drops the instance references and zeroes the kill
// count, so nothing of an earlier run is carried over. A new class-wide value in these components
// needs its own line in the reset.
static void resetStatics() {
  SniperController::resetStatics();
  gamePlayManager::instance = nullptr;
  gamePlayManager::enemyCount = 0;
  gamePlayManager::gunBool = false;
  enemyNPC2::instance = nullptr;
}

void registerSniperMissions(engine::Registry& registry) {
  registry.add<SniperController>("SniperController");
  registry.add<gamePlayManager>("gamePlayManager");
  registry.add<gameManager>("gameManager");
  registry.add<checkEnemyDead>("checkEnemyDead");
  registry.add<enemyHealth>("enemyHealth");
  registry.add<falseColliders>("falseColliders");
  registry.add<enemyNPC>("enemyNPC");
  registry.add<enemyNPC2>("enemyNPC2");
  registry.add<enemyAttack>("enemyAttack");
  registry.add<enemyEscape>("enemyEscape");
  registry.add<bombBlast>("bombBlast");
  registry.add<npcBadController>("npcBadController");
  registry.add<carMover>("carMover");
  registry.add<suitCaseExchange>("suitCaseExchange");
  registry.add<gunExchange>("gunExchange");
  registry.add<textTyper>("textTyper");
  registry.add<headShot>("headShot");
  registry.add<innocent>("innocent");
  registry.add<police>("police");
  registry.add<sniperAim>("sniperAim");
  registry.add<hostagesDead>("hostagesDead");
  registry.add<suitCase>("suitCase");
  registry.addStaticsReset(&resetStatics);
}

}  // namespace game
