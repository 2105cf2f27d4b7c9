// Registration of the core game module and the reset of its class-wide values.
#include "game/core/CoreTypes.h"

#include "game/core/CoinsManager.h"
#include "game/core/GameManager.h"
#include "game/core/PauseSoundOnOff.h"
#include "game/core/SoundManager.h"
#include "platform/engine/Registry.h"

namespace game {

static void resetStatics() {
  GameManager::resetStatics();
  SoundManager::instance = nullptr;
  CoinsManager::instance = nullptr;
}

void registerCore(engine::Registry& registry) {
  registry.add<SoundManager>("SoundManager");
  registry.add<PauseSoundOnOff>("PauseSoundOnOff");
  registry.add<CoinsManager>("CoinsManager");
  registry.addStaticsReset(&resetStatics);
}

}  // namespace game
