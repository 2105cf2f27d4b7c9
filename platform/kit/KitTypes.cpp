// Registration of the kit's component types and the reset of its class-wide hooks.
#include "platform/kit/KitTypes.h"

#include "platform/kit/HitBox.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WaveSpawner.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

void resetStatics() {
  NpcHealth::deathReport = nullptr;
  HitBox::hitReport = nullptr;
  PlayerController::deathReport = nullptr;
  PlayerController::lookReport = nullptr;
  PlayerController::forwardRay = nullptr;
}

void registerKit(engine::Registry& registry) {
  registry.add<NpcHealth>("NpcHealth");
  registry.add<HitBox>("HitBox");
  registry.add<WaveSpawner>("WaveSpawner");
  registry.add<PlayerController>("PlayerController");
  registry.add<WeaponInventory>("WeaponInventory");
  registry.addStaticsReset(&resetStatics);
}

}  // namespace kit
