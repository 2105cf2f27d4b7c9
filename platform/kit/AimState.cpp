// Aiming, the reload flag, sway and bob.
#include "platform/kit/AimState.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Camera.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ViewAnimOffsets.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

void AimState::onCreate() {
  if (!animOffsets) animOffsets = engine().findFirst<ViewAnimOffsets>();
}

void AimState::onUpdate() {
  float dt = time().deltaTime;
  if (dt <= 0) return;
  auto* controller = getInParent<PlayerController>();
  const InputState* in = controller ? controller->input.get() : nullptr;
  const PlayerWalker* walker = controller ? controller->walker.get() : nullptr;
  CarriedWeapon* weapon =
      controller && controller->inventory ? controller->inventory->currentCarried() : nullptr;
  bool zoom = in && in->zoomHold && weapon && weapon->aimable() && !reloading && controller->alive();
  if (controller) controller->zoomed = zoom;

  if (!camera) camera = engine::Camera::main(engine());
  if (camera) {
    float want = zoom ? weapon->aimFieldOfView() : baseFieldOfView;
    camera->fieldOfView += (want - camera->fieldOfView) * std::min(1.0f, zoomSpeed * dt);
  }
  float look = in ? in->lookX : 0.0f;
  sideSway += (std::clamp(-look * swayPerLook, -1.0f, 1.0f) - sideSway) * std::min(1.0f, 8 * dt);
  bool walking = walker && walker->moving && walker->grounded;
  if (walking) bobPhase_ += dt * bobSpeed * (walker->sprintActive ? 1.5f : 1.0f);
  float target = walking ? std::sin(bobPhase_) * bobAngle * (zoom ? 0.3f : 1.0f) : 0.0f;
  weaponAngleBob.z += (target - weaponAngleBob.z) * std::min(1.0f, 10 * dt);
  weaponAngleBob.x = weaponAngleBob.z * 0.5f;
}

void AimState::describe(engine::Describe<AimState>& d) {
  d.field("reloading", &AimState::reloading)
      .field("climbOffset", &AimState::climbOffset)
      .field("sideSway", &AimState::sideSway)
      .field("weaponAngleBob", &AimState::weaponAngleBob)
      .field("baseFieldOfView", &AimState::baseFieldOfView)
      .field("zoomSpeed", &AimState::zoomSpeed)
      .field("swayPerLook", &AimState::swayPerLook)
      .field("bobSpeed", &AimState::bobSpeed)
      .field("bobAngle", &AimState::bobAngle)
      .field("animOffsets", &AimState::animOffsets)
      .field("camera", &AimState::camera);
}

}  // namespace kit
