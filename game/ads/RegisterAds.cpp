// Registers the ad service and resets its class-wide values.
#include "game/ads/RegisterAds.h"

#include "game/ads/AdManager.h"
#include "platform/engine/Registry.h"

namespace game {

void registerAds(engine::Registry& registry) {
  registry.add<AdManager>("AdManager");
  registry.addStaticsReset(&AdManager::resetStatics);
}

}  // namespace game
