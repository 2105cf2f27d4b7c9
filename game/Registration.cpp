// Registers every component type: the engine's, the platform layers' and each game module's.
#include "game/Registration.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/Registry.h"
#include "game/ambient/AmbientTypes.h"
#include "game/commando/CommandoExtras.h"
#include "game/commando/CommandoTypes.h"
#include "game/core/CoreTypes.h"
#include "game/frontend/FrontendTypes.h"
#include "game/sniper/MissionTypes.h"
#include "game/sniper/SniperTypes.h"
#include "game/weapon/WeaponTypes.h"
#include "game/ads/RegisterAds.h"
#include "platform/kit/KitTypes.h"
#include "platform/touch/TouchTypes.h"

namespace game {

// Fills the given registry, the platform layers first and then the game's own modules. Engine
// set-up calls this before anything else, so the types are known by the time a scene is loaded. A
// new module needs its call added here, or its components stay unknown to the registry.
void registerAll(engine::Registry& registry) {
  engine::registerEngine(registry);
  touch::registerTouch(registry);
  kit::registerKit(registry);
  registerCore(registry);
  registerCommando(registry);
  registerFrontend(registry);
  registerAmbient(registry);
  registerCommandoExtras(registry);
  registerAds(registry);
  registerWeapon(registry);
  registerSniper(registry);
  registerSniperMissions(registry);
}

}  // namespace game
