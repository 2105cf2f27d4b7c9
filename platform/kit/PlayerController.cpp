// The first-person player controller.
#include "platform/kit/PlayerController.h"

namespace kit {

std::function<void(PlayerController&)> PlayerController::deathReport;
std::function<void(PlayerController&)> PlayerController::lookReport;
std::function<engine::SceneObject*(PlayerController&, engine::Vec3, engine::Vec3, float)> PlayerController::forwardRay;

void PlayerController::onCreate() { showAutoFireButtons(); }

void PlayerController::applyDamage(float amount) {
  if (dead) return;
  hitPoints -= amount;
  if (hitPoints > 0) return;
  hitPoints = 0;
  dead = true;
  if (deathReport) deathReport(*this);
}

void PlayerController::onUpdate() {
  engine::Transform& from = view ? view->transform : transform();
  engine::SceneObject* hit = forwardRay ? forwardRay(*this, from.position(), from.forward(), forwardRayLength) : nullptr;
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
      .field("view", &PlayerController::view)
      .field("forwardHitTag", &PlayerController::forwardHitTag)
      .field("dead", &PlayerController::dead)
      .op("AutoFireOn", &PlayerController::AutoFireOn)
      .op("AutoFireOff", &PlayerController::AutoFireOff);
}

}  // namespace kit
