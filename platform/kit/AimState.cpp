// Aiming, blocking, the reload flag, sway, bob and the held offset of the weapon.
#include "platform/kit/AimState.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/InputState.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/PlayerCamera.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ViewAnimOffsets.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

using engine::Vec3;

// Each frame onUpdate takes the input, walker and current weapon from the parent controller,
// decides between aiming, blocking and neither, then eases the view, sways, bobs and held offset
// towards targets scaled by the weapon's handling. That decision comes first because the later
// steps choose their values by it. The results stay in public fields, and the held weapon's local
// position is written last. Without a controller or weapon the same steps run on default handling,
// so the values settle instead of stopping.
void AimState::onCreate() {
  if (!animOffsets) animOffsets = engine().findFirst<ViewAnimOffsets>();
}

void AimState::onUpdate() {
  float dt = time().deltaTime;
  // While no time passes nothing is eased, and every field keeps its last value.
  if (dt <= 0) return;
  auto* controller = getInParent<PlayerController>();
  const InputState* in = controller ? controller->input.get() : nullptr;
  const PlayerWalker* walker = controller ? controller->walker.get() : nullptr;
  CarriedWeapon* weapon =
      controller && controller->inventory ? controller->inventory->currentCarried() : nullptr;
  // With no weapon the struct's defaults stand in, so the code below reads feel without a null
  // check.
  const WeaponHandling feel = weapon ? weapon->handling() : WeaponHandling{};
  bool airborne = walker && !walker->grounded;
  // In the air only a weapon with canJumpZoom may aim; without a walker the player counts as
  // grounded.
  bool aimHeld = in && in->zoomHold && weapon && weapon->aimable() && !reloading && !feel.closingReload &&
                 feel.readyLeft <= 0 &&
                 controller->alive() && (!airborne || feel.canJumpZoom);
  // Whatever ends aimHeld restores a broken block, so a reload or a weapon change does it as well
  // as letting go of the input.
  if (!aimHeld) blockBroken = false;
  // A block drops while fire is held, unless the weapon shoots from behind it.
  bool blockDown = blockBroken || (in && in->fireHold && !feel.shootFromBlock);
  // Only a blocking weapon is affected by blockDown; others keep their sights up while firing.
  bool zoom = aimHeld && !(feel.zoomIsBlock && blockDown);
  if (controller) controller->zoomed = zoom;
  blocking = zoom && feel.zoomIsBlock;
  // The controller's zoomed flag is also set during a block, so sights singles out real aiming for
  // the steps below.
  bool sights = zoom && !feel.zoomIsBlock;

  if (!camera) camera = engine::Camera::main(engine());
  const PlayerCamera* view = camera ? camera->get<PlayerCamera>() : nullptr;
  bool thirdPerson = view && view->thirdPersonActive;
  bool deadZone = controller && controller->mouseLook && controller->mouseLook->dzAiming;
  if (camera) {
    // Third person goes before the dead zone, and a zoomFOVTp of 0 leaves that view unzoomed.
    float aimed = thirdPerson ? (feel.zoomFOVTp > 0 ? feel.zoomFOVTp : baseFieldOfView)
                  : deadZone  ? feel.zoomFOVDz
                              : weapon ? weapon->aimFieldOfView() : baseFieldOfView;
    float want = sights ? aimed : baseFieldOfView;
    // At 60 frames a second and a zoomSpeed of 10, each frame closes about a sixth of the
    // remaining gap; the cap of 1 keeps a long frame from overshooting.
    camera->fieldOfView += (want - camera->fieldOfView) * std::min(1.0f, zoomSpeed * dt);
  }
  lookScale = sights ? feel.zoomSensitivity : 1.0f;

  float look = in ? in->lookX : 0.0f;
  float swayAmount = sights ? feel.swayZoomed : feel.swayUnzoomed;
  // The target runs against the look axis: a look of 10 at 0.15 and a sway of 1 gives -1.5, held
  // to -1.
  sideSway += (std::clamp(-look * swayPerLook * swayAmount, -1.0f, 1.0f) - sideSway) * std::min(1.0f, 8 * dt);

  bool walking = walker && walker->moving && walker->grounded;
  bool sprinting = walker && walker->sprintActive;
  bool crouched = walker && walker->crouched;
  bool prone = walker && walker->prone;
  // The index picks from both tables below, so their entries must keep this order: aiming, prone,
  // crouched, sprinting, walking.
  const int stance = sights ? 0 : prone ? 1 : crouched ? 2 : sprinting ? 3 : 4;
  const Vec3 angleScales[] = {feel.zoomBob, feel.proneBob, feel.crouchBob, feel.sprintBob, feel.walkBob};
  const Vec3 placeScales[] = {feel.zoomBobPos, feel.proneBobPos, feel.crouchBobPos, feel.sprintBobPos,
                              feel.walkBobPos};
  const Vec3 bobScale = angleScales[stance], placeScale = placeScales[stance];
  // The phase stands still while the player does, so the next stride goes on from where the last
  // one stopped.
  if (walking) bobPhase_ += dt * bobSpeed * (sprinting ? 1.5f : 1.0f);
  float roll = walking ? std::sin(bobPhase_) * bobAngle * bobScale.z : 0.0f;
  // Twice the phase gives two pitch swings for each roll, one per step.
  float pitch = walking ? std::cos(2 * bobPhase_) * bobAngle * 0.5f * bobScale.x : 0.0f;
  const float follow = std::min(1.0f, 10 * dt);
  weaponAngleBob.z += (roll - weaponAngleBob.z) * follow;
  weaponAngleBob.x += (pitch - weaponAngleBob.x) * follow;
  // The weapon's place sways from side to side with each stride and dips with each step.
  Vec3 place = walking ? Vec3{std::sin(bobPhase_) * bobPlace.x * placeScale.x,
                              -std::fabs(std::sin(bobPhase_)) * bobPlace.y * placeScale.y,
                              std::cos(2 * bobPhase_) * bobPlace.z * placeScale.z}
                       : Vec3{};
  weaponPositionBob = engine::lerp(weaponPositionBob, place, follow);

  // Where the weapon is held: at the eye while aiming, else at the hip with the stance's offset.
  Vec3 want = sights ? feel.aimPosition
              : controller && controller->canBackstab && feel.melee ? feel.backstabPosition
                                                                     : feel.hipPosition;
  // At most one stance offset applies, sprinting before crouching before walking; at the sights
  // there is none, which keeps them at the eye.
  if (!sights) {
    if (sprinting) {
      want += feel.sprintPosition;
    } else if (crouched) {
      want.x += feel.crouchX;
      want.y += walking ? feel.crouchWalkY : feel.crouchY;
    } else if (walking) {
      want.y += feel.walkY;
    }
  }
  want.z -= feel.pullBack;  // drawn back with the bow or the wind-up
  want.y += climbOffset;    // out of sight while climbing
  float lean = sights ? feel.strafeSideZoom : sprinting ? feel.strafeSideSprint : feel.strafeSideUnzoom;
  want.x -= (walker ? walker->inputX : 0.0f) * lean * strafeAmount;
  bool swimming = walker && walker->holdingBreath;
  float idle = swimming ? feel.swimIdleSway : sights ? feel.zoomIdleSway : feel.idleSway;
  float t = static_cast<float>(time().time);
  // The vertical drift runs at twice the sideways rate, which traces a flat figure of eight.
  want += Vec3{std::sin(t * 1.1f), std::sin(t * 2.2f) * 0.6f, 0} * (idleSwayAmount * idle);
  // Stance, draw, climb, lean and drift all went into the target, so this one step smooths them
  // together.
  weaponOffset = engine::lerp(weaponOffset, want, std::min(1.0f, holdSpeed * dt));
  // The place bob is added here and not stored in weaponOffset, or it would feed into the next
  // frame's easing.
  if (engine::SceneObject* held = controller && controller->inventory ? controller->inventory->currentWeapon() : nullptr)
    held->transform.setLocalPosition(weaponOffset + weaponPositionBob);
}

void AimState::describe(engine::Describe<AimState>& d) {
  d.field("reloading", &AimState::reloading)
      .field("climbOffset", &AimState::climbOffset)
      .field("sideSway", &AimState::sideSway)
      .field("weaponAngleBob", &AimState::weaponAngleBob)
      .field("weaponPositionBob", &AimState::weaponPositionBob)
      .field("weaponOffset", &AimState::weaponOffset)
      .field("blocking", &AimState::blocking)
      .field("blockBroken", &AimState::blockBroken)
      .field("lookScale", &AimState::lookScale)
      .field("baseFieldOfView", &AimState::baseFieldOfView)
      .field("zoomSpeed", &AimState::zoomSpeed)
      .field("holdSpeed", &AimState::holdSpeed)
      .field("swayPerLook", &AimState::swayPerLook)
      .field("bobSpeed", &AimState::bobSpeed)
      .field("bobAngle", &AimState::bobAngle)
      .field("bobPlace", &AimState::bobPlace)
      .field("idleSwayAmount", &AimState::idleSwayAmount)
      .field("strafeAmount", &AimState::strafeAmount)
      .field("animOffsets", &AimState::animOffsets)
      .field("camera", &AimState::camera);
}

}  // namespace kit
