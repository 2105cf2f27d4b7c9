// Grenade, health and gun pickups of the commando maps.
#include "game/commando/Pickups.h"

#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponInventory.h"

namespace game {

namespace {

// Each pickup waits for a collider tagged Player, looks up what it rewards at that moment, writes
// to it and then switches off its Particles object. Every lookup result passes through check_
// before the write, so a missing target skips the reward while the rest of the handler still runs.
// The grenade and health pickups stay triggerable and act again on the next entry, whereas the gun
// pickup disables its own box collider.
constexpr int kGrenadeChild = 12;  // the grenade weapon's place under the weapon pivot
constexpr int kPickupGunSlot = 14;

// Both glowing pickups turn slowly where they lie.
void spin(engine::Component& pickup) { pickup.transform().rotate({0, 0, 100 * pickup.time().deltaTime}); }

// Pickups recognise the player by the tag of what walks in.
bool isPlayer(const engine::Collider& other) { return other.object().compareTag("Player"); }

// Named once, so a pickup makes no string of it.
const std::string kWeaponPivot = "Weapon Pivot V Bob";

}  // namespace

// ---- GiveGernade ---------------------------------------------------------------------------------

void GiveGernade::onUpdate() { spin(*this); }

void GiveGernade::onTriggerEnter(engine::Collider& other) {
  if (!isPlayer(other)) return;
  engine::SceneObject* pivot = engine().find(kWeaponPivot);
  // A missing pivot is carried along as null to the single check below, so no step dereferences
  // it.
  engine::SceneObject* grenade = pivot ? pivot->child(kGrenadeChild) : nullptr;
  auto* weapon = grenade ? grenade->get<WeaponBehavior>() : nullptr;
  // The message spells out 12 and the pivot's name, so change it together with kGrenadeChild and
  // kWeaponPivot. A player with 5 grenades leaves with 3.
  if (check_(*this, weapon, "the grenade weapon (child 12 of \"Weapon Pivot V Bob\")")) weapon->ammo = 3;
  check_.setActive(*this, Particles, "Particles", false);
}

void GiveGernade::describe(engine::Describe<GiveGernade>& d) {
  d.field("Particles", &GiveGernade::Particles).required();
}

// ---- IncreseHealth -------------------------------------------------------------------------------

void IncreseHealth::onUpdate() { spin(*this); }

void IncreseHealth::onTriggerEnter(engine::Collider& other) {
  if (!isPlayer(other)) return;
  auto* player = other.object().get<kit::PlayerController>();
  // The controller is looked up on the object that carries the Player tag, so both must sit on the
  // same one.
  if (check_(*this, player, "the player's PlayerController")) player->hitPoints = 100;
  check_.setActive(*this, Particles, "Particles", false);
}

void IncreseHealth::describe(engine::Describe<IncreseHealth>& d) {
  d.field("Particles", &IncreseHealth::Particles).required();
}

// ---- pickupgun -----------------------------------------------------------------------------------

void pickupgun::onTriggerEnter(engine::Collider& other) {
  if (!isPlayer(other)) return;
  engine::SceneObject* holder = engine().find("FPS Weapons");
  auto* inventory = holder ? holder->get<kit::WeaponInventory>() : nullptr;
  if (check_(*this, inventory, "the WeaponInventory of \"FPS Weapons\""))
    inventory->pickUp(kPickupGunSlot);
  auto* box = get<engine::BoxCollider>();
  // This runs even when no inventory was found, so the first entry uses up the pickup either way.
  // The collider is what raises the trigger, and without this step each entry would call pickUp
  // again.
  if (check_(*this, box, "BoxCollider")) box->setEnabled(false);
  check_.setActive(*this, weapon, "weapon", false);
  check_.setActive(*this, Particles, "Particles", false);
}

void pickupgun::describe(engine::Describe<pickupgun>& d) {
  d.field("Particles", &pickupgun::Particles).required().field("weapon", &pickupgun::weapon).required();
}

}  // namespace game
