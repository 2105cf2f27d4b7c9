// The first-person player controller.
#include "platform/kit/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/kit/AimState.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/Crosshair.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/InputState.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponMount.h"

namespace kit {

// Each update takes an aim line, passes it to the installed ray hook and derives auto fire and the
// backstab chance from what was hit, then settles the crosshair and reports the look. Damage with
// an origin is first weakened by a block that faces it, then goes through the plain overload,
// which handles death. A hit landed while a backstab is possible can slow the engine's clock; a
// later update or the component's destruction ends that. The static hooks are shared by all
// controllers and may be empty, so each is tested before its call.
std::function<void(PlayerController&)> PlayerController::deathReport;
std::function<void(PlayerController&)> PlayerController::lookReport;
std::function<engine::SceneObject*(PlayerController&, engine::Vec3, engine::Vec3, float)>
    PlayerController::forwardRay;

void PlayerController::onCreate() {
  resolveParts();
  showAutoFireButtons();
}

// A reference already assigned is kept. Otherwise a part among this object's children wins over
// the first one in the scene, which may sit anywhere. When neither exists the reference stays
// empty, so users of these parts test them first.
template <class T>
static void findPart(engine::Ref<T>& part, const engine::Component& self) {
  if (part) return;
  if (T* own = self.getInChildren<T>())
    part = own;
  else
    part = self.engine().findFirst<T>();
}

void PlayerController::resolveParts() {
  findPart(walker, *this);
  findPart(aimState, *this);
  findPart(inventory, *this);
  findPart(input, *this);
  findPart(mouseLook, *this);
  findPart(impactEffects, *this);
  findPart(weaponMount, *this);
}

void PlayerController::applyDamage(float amount) {
  if (dead) return;
  hitPoints -= amount;
  if (hitPoints > 0) return;
  hitPoints = 0;
  // Set before the weapon and the report are called, so damage arriving from either returns at the
  // top and the death isn't reported twice.
  dead = true;
  zoomed = false;
  if (inventory)
    if (auto* w = inventory->currentCarried()) w->CancelWeaponPull(true);
  if (deathReport) deathReport(*this);
}

void PlayerController::applyDamage(float amount, engine::Vec3 from, bool melee) {
  CarriedWeapon* weapon = inventory ? inventory->currentCarried() : nullptr;
  if (!dead && aimState && aimState->blocking && weapon) {
    const WeaponHandling feel = weapon->handling();
    engine::Transform& eye = view ? view->transform : transform();
    engine::Vec3 toAttacker = from - eye.position();
    // Heights are dropped on both vectors, so an attacker on a ledge or a view tilted down doesn't
    // change whether the block faces the blow.
    toAttacker.y = 0;
    engine::Vec3 facing = eye.forward();
    facing.y = 0;
    // The coverage is the share of a full turn the block guards, centred on the view.
    float cosLimit = std::cos(feel.blockCoverage * engine::kPi);
    // A coverage of 0.25 gives a limit of cos 45°, about 0.71, which guards 45° to either side; a
    // coverage of 1 gives -1 and guards all round. A vector with almost no horizontal length has
    // no bearing to compare, so it counts as faced.
    bool faced = toAttacker.lengthSquared() < 1e-6f || facing.lengthSquared() < 1e-6f ||
                 engine::dot(toAttacker.normalized(), facing.normalized()) >= cosLimit;
    if (faced && (melee || !feel.onlyBlockMelee)) {
      // The clamp keeps a blocked hit between nothing and its full amount: a defence of 0.75 turns
      // 20 into 5.
      amount *= 1 - std::clamp(feel.blockDefenseAmt, 0.0f, 1.0f);
      if (feel.hitCancelsBlock) aimState->blockBroken = true;
      // The weapons' holder carries the sources the weapons sound on.
      if (auto* source = inventory ? inventory->getInChildren<engine::AudioSource>(true) : nullptr)
        if (feel.blockSound) source->playOneShot(feel.blockSound);
    }
  }
  if (dead) return;
  // Origin and time are recorded before the damage is applied, so a death report can already read
  // them. The test above keeps later hits on a dead player from overwriting them.
  damageFrom = from;
  damageTime = engine().time().time;
  applyDamage(amount);
}

// The carried weapon's own line comes first. The view, or this transform when there is no view,
// serves only while nothing is carried.
AimLine PlayerController::lookLine() const {
  if (inventory)
    if (const CarriedWeapon* w = inventory->currentCarried()) return w->aimLine();
  const engine::Transform& from = view ? view->transform : transform();
  return {from.position(), from.forward()};
}

void PlayerController::onUpdate() {
  // The deadline is compared in unscaled time, since the scaled clock is the one being slowed.
  if (slomoActive() && engine().time().unscaledTime >= slomoUntil_) endSlomo();
  AimLine line = lookLine();
  engine::SceneObject* hit =
      forwardRay ? forwardRay(*this, line.origin, line.direction, forwardRayLength) : nullptr;
  forwardHit = hit;
  forwardHitTag = hit ? hit->tag : std::string();
  // Worked out afresh each update, so it drops once the ray leaves a hit box, auto fire is
  // switched off or the player dies.
  autoFireHeld = autoFire && !dead && forwardHitTag == "HitBox";
  // Has to follow the ray, as it reads the new `forwardHit`.
  updateBackstab();
  CarriedWeapon* weapon = inventory ? inventory->currentCarried() : nullptr;
  const WeaponHandling feel = weapon ? weapon->handling() : WeaponHandling{};
  crosshairShown = !dead && (zoomed ? feel.showZoomedCrosshair : feel.showAimingCrosshair);
  if (crosshair) crosshair->setEnabled(crosshairShown);
  // Comes last so that the hook sees this update's hit, backstab and crosshair values.
  if (lookReport) lookReport(*this);
}

// A melee weapon close behind an enemy that has not turned on the player.
void PlayerController::updateBackstab() {
  // Cleared first, so every early return below leaves no backstab on offer.
  canBackstab = false;
  CarriedWeapon* weapon = inventory ? inventory->currentCarried() : nullptr;
  if (dead || !weapon || !weapon->handling().melee || !forwardHit) return;
  NpcBrain* brain = forwardHit->getInParent<NpcBrain>();
  if (!brain || brain->huntPlayer || brain->seesPlayer) return;
  engine::Transform& enemy = brain->transform();
  engine::Vec3 away = enemy.position() - transform().position();
  away.y = 0;
  if (away.lengthSquared() > backstabRange * backstabRange) return;
  engine::Vec3 facing = enemy.forward();
  facing.y = 0;
  // `away` runs from the player to the enemy, so an enemy facing along it has its back to the
  // player. With the player at z = 0 and the enemy at z = 1 facing +z the dot product is 1; facing
  // the player it is -1. Above 0.5 means within 60° of straight behind. Standing on the same spot
  // gives no direction and no backstab.
  canBackstab = away.lengthSquared() > 1e-6f && engine::dot(away.normalized(), facing.normalized()) > 0.5f;
}

void PlayerController::setMetalOnce() {
  metalOnce = true;
  invoke(&PlayerController::clearMetalOnce, 3.0f);
}

void PlayerController::updateHitTime() {
  engine::Time& clock = engine().time();
  hitTime = clock.time;
  CarriedWeapon* weapon = inventory ? inventory->currentCarried() : nullptr;
  // `canBackstab` is the answer of the latest update. A clock already below full speed is left
  // alone, so a second hit can't prolong the slow motion and a pause isn't overridden.
  if (!canBackstab || !weapon || clock.timeScale < 1) return;
  const WeaponHandling feel = weapon->handling();
  if (!feel.melee || !feel.slomoBackstab) return;
  clock.timeScale = backstabTimeScale;
  // Counted in unscaled seconds, so the effect lasts equally long however far the scale drops.
  slomoUntil_ = clock.unscaledTime + backstabSlomoTime;
}

// Time runs again at full speed, unless something else (a pause, a result screen) has set it since.
void PlayerController::endSlomo() {
  engine::Time& clock = engine().time();
  // The exact comparison works because `updateHitTime` assigned this same value;
  // `backstabTimeScale` must therefore not change while the slow motion runs.
  if (clock.timeScale == backstabTimeScale) clock.timeScale = 1;
  slomoUntil_ = -1;
}

void PlayerController::onDestroy() {
  // The clock belongs to the engine, and no further update of this component would come to restore
  // its speed.
  if (slomoActive()) endSlomo();
}

void PlayerController::AutoFireOn() {
  autoFire = true;
  showAutoFireButtons();
}

void PlayerController::AutoFireOff() {
  autoFire = false;
  showAutoFireButtons();
}

// The button that would change the switch is the one shown.
void PlayerController::showAutoFireButtons() {
  if (autoFireOnButton) autoFireOnButton->setActive(!autoFire);
  if (autoFireOffButton) autoFireOffButton->setActive(autoFire);
}

// The cast on `applyDamage` selects the one-argument overload, so a call through that op skips the
// block and leaves `damageFrom` and `damageTime` as they were.
void PlayerController::describe(engine::Describe<PlayerController>& d) {
  d.field("hitPoints", &PlayerController::hitPoints)
      .field("maxHitPoints", &PlayerController::maxHitPoints)
      .field("sniperMode", &PlayerController::sniperMode)
      .field("scopeRaised", &PlayerController::scopeRaised)
      .field("autoFire", &PlayerController::autoFire)
      .field("autoFireOnButton", &PlayerController::autoFireOnButton)
      .field("autoFireOffButton", &PlayerController::autoFireOffButton)
      .field("forwardRayLength", &PlayerController::forwardRayLength)
      .field("forwardRayMask", &PlayerController::forwardRayMask)
      .field("view", &PlayerController::view)
      .field("zoomed", &PlayerController::zoomed)
      .field("canBackstab", &PlayerController::canBackstab)
      .field("backstabRange", &PlayerController::backstabRange)
      .field("backstabTimeScale", &PlayerController::backstabTimeScale)
      .field("backstabSlomoTime", &PlayerController::backstabSlomoTime)
      .field("crosshair", &PlayerController::crosshair)
      .field("crosshairShown", &PlayerController::crosshairShown)
      .field("walker", &PlayerController::walker)
      .field("aimState", &PlayerController::aimState)
      .field("inventory", &PlayerController::inventory)
      .field("input", &PlayerController::input)
      .field("mouseLook", &PlayerController::mouseLook)
      .field("impactEffects", &PlayerController::impactEffects)
      .field("weaponMount", &PlayerController::weaponMount)
      .field("ammoDisplayObj", &PlayerController::ammoDisplayObj)
      .field("ammoDisplayShadowObj", &PlayerController::ammoDisplayShadowObj)
      .field("canvas", &PlayerController::canvas)
      .field("forwardHitTag", &PlayerController::forwardHitTag)
      .field("dead", &PlayerController::dead)
      .op("applyDamage", static_cast<void (PlayerController::*)(float)>(&PlayerController::applyDamage))
      .op("AutoFireOn", &PlayerController::AutoFireOn)
      .op("AutoFireOff", &PlayerController::AutoFireOff);
}

}  // namespace kit
