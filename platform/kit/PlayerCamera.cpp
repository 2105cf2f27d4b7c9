// The player's camera.
#include "platform/kit/PlayerCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/InputState.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Smoothing.h"
#include "platform/kit/ThirdPersonCharacter.h"
#include "platform/kit/ViewAnimOffsets.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

using engine::Quat;
using engine::Vec3;

void PlayerCamera::onCreate() {
  if (!playerObj)
    if (auto* controller = getInParent<PlayerController>()) playerObj = &controller->object();
  if (!weaponObj)
    if (auto* inventory = getInChildren<WeaponInventory>(true)) weaponObj = &inventory->object();
  if (!thirdPerson && playerObj) thirdPerson = playerObj->getInChildren<ThirdPersonCharacter>(true);
  if (!animOffsets) animOffsets = engine().findFirst<ViewAnimOffsets>();
}

void PlayerCamera::onUpdate() {
  float dt = time().deltaTime;
  if (dt <= 0) return;
  // The view input switches views; aiming a weapon that asks for it looks from the eyes meanwhile.
  // Behind the character the view turns with every drag (the shot follows the view there), so it
  // never aims with a dead zone.
  auto* controller = playerObj ? playerObj->get<PlayerController>() : nullptr;
  if (controller && controller->input && controller->input->viewTogglePress && controller->alive())
    thirdPersonChosen = !thirdPersonChosen;
  CarriedWeapon* weapon = controller && controller->inventory ? controller->inventory->currentCarried() : nullptr;
  if (controller) {
    bool eyesToAim = controller->zoomed && weapon && weapon->handling().fpZoomForTp;
    thirdPersonActive = thirdPersonChosen && !eyesToAim;
  }
  engine::Transform& t = transform();
  float ease = std::min(1.0f, kickRecovery * dt);
  Vec3 rest = animOffsets ? animOffsets->cameraAngleAnim : Vec3{};
  if (controller && controller->slomoActive()) rest.z += backstabLean;  // the view leans into a backstab
  rest.x += weaponPitch(weapon);
  if (rotating)
    orbit_ += orbitSpeed * dt;
  else
    orbit_ = 0;
  Vec3 wantPos;
  if (thirdPersonActive || rotating) {
    Quat turn = Quat::angleAxis(orbit_, Vec3::up());
    wantPos = turn * Vec3{0.4f, 0.3f, -zoomDistance};
    rest.y += orbit_;
  }
  t.setLocalRotation(Quat::slerp(t.localRotation(), Quat::euler(rest), ease));
  t.setLocalPosition(engine::lerp(t.localPosition(), wantPos, std::min(1.0f, 10 * dt)));
}

// The view follows the weapon: lowered as it starts coming up and rising with it, and nodding
// forwards for a moment after each release of a draw or a wind-up (seen as the time since the
// weapon's last release starting again; a weapon just taken up shows its earlier releases no nod).
float PlayerCamera::weaponPitch(const CarriedWeapon* weapon) {
  if (!weapon) {
    lastWeapon_ = nullptr;
    return 0;
  }
  const WeaponHandling feel = weapon->handling();
  if (weapon != lastWeapon_) {
    lastWeapon_ = weapon;
    released_ = false;
  } else if (feel.sinceRelease < lastSinceRelease_) {
    released_ = true;
  }
  lastSinceRelease_ = feel.sinceRelease;
  float pitch = feel.readyTime > 0 ? readyDip * std::clamp(feel.readyLeft / feel.readyTime, 0.0f, 1.0f) : 0.0f;
  if (released_) pitch += releaseNod * arc(feel.sinceRelease, releaseNodTime);
  return pitch;
}

void PlayerCamera::describe(engine::Describe<PlayerCamera>& d) {
  d.field("playerObj", &PlayerCamera::playerObj)
      .field("weaponObj", &PlayerCamera::weaponObj)
      .field("thirdPerson", &PlayerCamera::thirdPerson)
      .field("animOffsets", &PlayerCamera::animOffsets)
      .field("thirdPersonChosen", &PlayerCamera::thirdPersonChosen)
      .field("thirdPersonActive", &PlayerCamera::thirdPersonActive)
      .field("rotating", &PlayerCamera::rotating)
      .field("zoomDistance", &PlayerCamera::zoomDistance)
      .field("orbitSpeed", &PlayerCamera::orbitSpeed)
      .field("kickRecovery", &PlayerCamera::kickRecovery)
      .field("backstabLean", &PlayerCamera::backstabLean)
      .field("readyDip", &PlayerCamera::readyDip)
      .field("releaseNod", &PlayerCamera::releaseNod)
      .field("releaseNodTime", &PlayerCamera::releaseNodTime);
}

}  // namespace kit
