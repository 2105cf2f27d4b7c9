// Registration of the sniper module: the hub's screens and the mission scene's components.
#include "game/sniper/SniperTypes.h"

#include "game/sniper/gameManager.h"
#include "game/sniper/gunSelection.h"
#include "game/sniper/levelManager.h"
#include "game/sniper/menuManager.h"
#include "platform/engine/Registry.h"

namespace game {

static void resetStatics() {
  levelManager::resetStatics();
  menuManager::nextLevel = 0;
  gunSelection::resetStatics();
  gameManager::gunRifle = 0;
}

void registerSniper(engine::Registry& registry) {
  registry.add<levelManager>("levelManager");
  registry.add<menuManager>("menuManager");
  registry.add<gunSelection>("gunSelection");
  registry.addStaticsReset(&resetStatics);
}

}  // namespace game
