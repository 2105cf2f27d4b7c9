// The first-person player controller.
#include "platform/kit/PlayerController.h"

#include "platform/kit/AimState.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/InputState.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponMount.h"

namespace kit {

std::function<void(PlayerController&)> PlayerController::deathReport;
std::function<void(PlayerController&)> PlayerController::lookReport;
std::function<engine::SceneObject*(PlayerController&, engine::Vec3, engine::Vec3, float)>
    PlayerController::forwardRay;

void PlayerController::onCreate() {
  resolveParts();
  showAutoFireButtons();
}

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
  dead = true;
  zoomed = false;
  if (inventory)
    if (auto* w = inventory->currentCarried()) w->CancelWeaponPull(true);
  if (deathReport) deathReport(*this);
}

void PlayerController::onUpdate() {
  engine::Transform& from = view ? view->transform : transform();
  engine::SceneObject* hit =
      forwardRay ? forwardRay(*this, from.position(), from.forward(), forwardRayLength) : nullptr;
  forwardHit = hit;
  forwardHitTag = hit ? hit->tag : std::string();
  autoFireHeld = autoFire && !dead && forwardHitTag == "HitBox";
  if (lookReport) lookReport(*this);
}

void PlayerController::setMetalOnce() {
  metalOnce = true;
  invoke(&PlayerController::clearMetalOnce, 3.0f);
}

void PlayerController::updateHitTime() { hitTime = engine().time().time; }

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

void PlayerController::describe(engine::Describe<PlayerController>& d) {
  d.field("hitPoints", &PlayerController::hitPoints)
      .field("maxHitPoints", &PlayerController::maxHitPoints)
      .field("sniperMode", &PlayerController::sniperMode)
      .field("autoFire", &PlayerController::autoFire)
      .field("autoFireOnButton", &PlayerController::autoFireOnButton)
      .field("autoFireOffButton", &PlayerController::autoFireOffButton)
      .field("forwardRayLength", &PlayerController::forwardRayLength)
      .field("forwardRayMask", &PlayerController::forwardRayMask)
      .field("view", &PlayerController::view)
      .field("zoomed", &PlayerController::zoomed)
      .field("canBackstab", &PlayerController::canBackstab)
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
      .op("applyDamage", &PlayerController::applyDamage)
      .op("AutoFireOn", &PlayerController::AutoFireOn)
      .op("AutoFireOff", &PlayerController::AutoFireOff);
}

}  // namespace kit
