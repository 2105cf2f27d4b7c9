// The player's camera.
#include "platform/kit/PlayerCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/InputState.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/PlayerController.h"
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
  // The view input switches views; aiming a weapon that asks for it looks from the eyes meanwhile,
  // and the third-person view aims with a dead zone.
  auto* controller = playerObj ? playerObj->get<PlayerController>() : nullptr;
  if (controller && controller->input && controller->input->viewTogglePress && controller->alive())
    thirdPersonChosen = !thirdPersonChosen;
  if (controller) {
    CarriedWeapon* weapon = controller->inventory ? controller->inventory->currentCarried() : nullptr;
    bool eyesToAim = controller->zoomed && weapon && weapon->handling().fpZoomForTp;
    thirdPersonActive = thirdPersonChosen && !eyesToAim;
    if (controller->mouseLook) controller->mouseLook->dzAiming = thirdPersonActive;
  }
  engine::Transform& t = transform();
  float ease = std::min(1.0f, kickRecovery * dt);
  Vec3 rest = animOffsets ? animOffsets->cameraAngleAnim : Vec3{};
  if (controller && controller->slomoActive()) rest.z += backstabLean;  // the view leans into a backstab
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
      .field("backstabLean", &PlayerCamera::backstabLean);
}

}  // namespace kit
