// Registration of the kit's component types and the reset of its class-wide hooks.
#include "platform/kit/KitTypes.h"

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/kit/AimState.h"
#include "platform/kit/AmmoDisplay.h"
#include "platform/kit/ArrowProjectile.h"
#include "platform/kit/BodyPartDamage.h"
#include "platform/kit/Breakable.h"
#include "platform/kit/Casts.h"
#include "platform/kit/Crosshair.h"
#include "platform/kit/CrosshairPlacer.h"
#include "platform/kit/DamageIndicator.h"
#include "platform/kit/Explosive.h"
#include "platform/kit/FallingProp.h"
#include "platform/kit/GrenadeProjectile.h"
#include "platform/kit/HiddenWhileSighted.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/HitMarker.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/InputState.h"
#include "platform/kit/Mine.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/NpcPatrol.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/PlayerCamera.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ShellEjector.h"
#include "platform/kit/SquadFollower.h"
#include "platform/kit/SquadLeader.h"
#include "platform/kit/ThirdPersonCharacter.h"
#include "platform/kit/ViewAnimOffsets.h"
#include "platform/kit/WaveSpawner.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponMount.h"

namespace kit {

// What the view rests on: solids and the look volumes round bodies ("HitBox"); other triggers
// (pickups, climb edges, mission volumes) let it through.
static bool stopsLook(const engine::RaycastHit& hit) {
  // Solids answer at once, so the collider is read only for triggers, and a trigger hit must carry
  // one.
  return !hit.isTrigger || hit.collider->object().compareTag("HitBox");
}

// The forward ray of the player's view, on the running scene's physics.
static engine::SceneObject* physicsForwardRay(PlayerController& player, engine::Vec3 origin, engine::Vec3 dir,
                                              float length) {
  // Physics is looked up through the player on each call, so this function keeps no state and can
  // sit in a static hook whichever engine is running.
  auto* physics = player.engine().service<engine::PhysicsWorld>();
  if (!physics) return nullptr;
  // The player's own mask picks the layers, and stopsLook decides which hits end the ray.
  auto hit = castThrough(*physics, origin, dir, length, player.forwardRayMask, 0, &stopsLook);
  // Null covers both a ray that met nothing and a hit without a collider, so callers have a single
  // case to check.
  return hit && hit->collider ? &hit->collider->object() : nullptr;
}

// Puts the class-wide state back to its starting point, so that hooks and lists set by one run
// don't carry over into the next. Static members outlive the components that use them, so a new
// static hook in the kit needs a line here too.
void resetStatics() {
  NpcHealth::deathReport = nullptr;
  // An empty hook is a normal state: HitBox tests it before calling.
  HitBox::hitReport = nullptr;
  // This one is a container, not a hook, so it is emptied.
  NpcBrain::awake.clear();
  PlayerController::deathReport = nullptr;
  PlayerController::lookReport = nullptr;
  // The forward ray goes back to the physics version and not to null, so a replacement set by a
  // game lasts only until the next reset.
  PlayerController::forwardRay = &physicsForwardRay;
}

// Adds the kit's component types under strings equal to their class names. A component type
// missing from this list is not registered by the kit.
void registerKit(engine::Registry& registry) {
  registry.add<NpcHealth>("NpcHealth");
  registry.add<HitBox>("HitBox");
  registry.add<WaveSpawner>("WaveSpawner");
  registry.add<PlayerController>("PlayerController");
  registry.add<CrosshairPlacer>("CrosshairPlacer");
  registry.add<HitMarker>("HitMarker");
  registry.add<DamageIndicator>("DamageIndicator");
  registry.add<WeaponInventory>("WeaponInventory");
  registry.add<Crosshair>("Crosshair");
  registry.add<InputState>("InputState");
  registry.add<PlayerWalker>("PlayerWalker");
  registry.add<AimState>("AimState");
  registry.add<PlayerCamera>("PlayerCamera");
  registry.add<MouseLook>("MouseLook");
  registry.add<WeaponMount>("WeaponMount");
  registry.add<ViewAnimOffsets>("ViewAnimOffsets");
  registry.add<ThirdPersonCharacter>("ThirdPersonCharacter");
  registry.add<AmmoDisplay>("AmmoDisplay");
  registry.add<ImpactEffects>("ImpactEffects");
  registry.add<ShellEjector>("ShellEjector");
  registry.add<ObjectPool>("ObjectPool");
  registry.add<NpcBrain>("NpcBrain");
  registry.add<NpcPatrol>("NpcPatrol");
  registry.add<BodyPartDamage>("BodyPartDamage");
  registry.add<Breakable>("Breakable");
  registry.add<Explosive>("Explosive");
  registry.add<Mine>("Mine");
  registry.add<FallingProp>("FallingProp");
  registry.add<ArrowProjectile>("ArrowProjectile");
  registry.add<GrenadeProjectile>("GrenadeProjectile");
  registry.add<SquadLeader>("SquadLeader");
  registry.add<SquadFollower>("SquadFollower");
  registry.add<HiddenWhileSighted>("HiddenWhileSighted");
  // Hands over the function without calling it; registerKit() itself changes none of the statics,
  // and the registry decides when the reset runs.
  registry.addStaticsReset(&resetStatics);
}

}  // namespace kit
