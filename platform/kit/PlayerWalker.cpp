// The player's movement and the body flags the weapons read.
#include "platform/kit/PlayerWalker.h"

#include <cmath>

#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

using engine::Vec3;

static CarriedWeapon* currentWeapon(const PlayerController* c) {
  return c && c->inventory ? c->inventory->currentCarried() : nullptr;
}

void PlayerWalker::onCreate() {
  if (!input) input = get<InputState>();
  if (!controller) controller = get<PlayerController>();
  if (!capsule) capsule = get<engine::CapsuleCollider>();
  midPos = standingCamHeight;
}

void PlayerWalker::onUpdate() {
  float dt = time().deltaTime;
  if (dt <= 0) return;
  bool alive = !controller || !controller->dead;
  const InputState* in = input && alive ? input.get() : nullptr;
  inputX = in ? in->moveX : 0.0f;
  inputY = in ? in->moveY : 0.0f;
  moving = std::fabs(inputX) > 0.1f || std::fabs(inputY) > 0.1f;
  updateStance(in);
  updateSprint(in);

  float speed = prone ? proneSpeed : crouched ? crouchSpeed : sprintActive ? sprintSpeed : walkSpeed;
  engine::Transform& t = transform();
  Vec3 forward = t.forward(), right = t.right();
  forward.y = right.y = 0;
  Vec3 move = right.normalized() * inputX + forward.normalized() * inputY;
  if (move.lengthSquared() > 1) move = move.normalized();
  if (moving) t.setPosition(t.position() + move * (speed * dt));
  updateVertical(dt);
  updateWater();
}

void PlayerWalker::updateStance(const InputState* in) {
  if (in && in->crouchPress) {
    if (prone) {
      prone = false;
      crouched = true;
    } else {
      crouched = !crouched;
    }
  }
  if (wasProne_ && !prone) proneRisen = true;
  wasProne_ = prone;
  if (in && in->jumpPress && grounded && !prone) {
    if (crouched) {
      crouched = false;
    } else {
      verticalSpeed_ = jumpSpeed;
      jumping = true;
      grounded = false;
    }
  }
  float target = prone ? proneCamHeight : crouched ? crouchCamHeight : standingCamHeight;
  float step = camHeightSpeed * time().deltaTime;
  midPos = std::fabs(target - midPos) <= step ? target : midPos + (target > midPos ? step : -step);
  if (midPos == target) proneRisen = false;
  playerHeightMod = standingCamHeight > 0 ? (standingCamHeight - midPos) / standingCamHeight : 0;
  if (cameraHolder) {
    Vec3 p = cameraHolder->transform.localPosition();
    cameraHolder->transform.setLocalPosition({p.x, midPos, p.z});
  }
}

void PlayerWalker::updateSprint(const InputState* in) {
  bool sprintHold = in && in->sprintHold;
  if (!sprintHold) sprintBlocked_ = false;
  cancelSprint = sprintHold && in->fireHold;
  CarriedWeapon* weapon = currentWeapon(controller.get());
  // A reload asked for during a sprint ends the sprint when the weapon takes it.
  if (sprintActive && in && in->reloadPress && weapon && weapon->CheckForReload()) sprintBlocked_ = true;
  bool forwardOk = !sprintForwardOnly || inputY > 0.1f;
  bool want = sprintHold && !sprintBlocked_ && !cancelSprint && !crouched && !prone && moving && forwardOk &&
              !holdingBreath;
  if (want && !sprintActive && weapon) weapon->CancelWeaponPull(true);
  sprintActive = want;
}

void PlayerWalker::updateVertical(float dt) {
  if (!useGravity) return;
  engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
  engine::Transform& t = transform();
  Vec3 feet = t.position();
  float drop = verticalSpeed_ < 0 ? -verticalSpeed_ * dt : 0.0f;
  std::optional<engine::RaycastHit> ground;
  if (physics && verticalSpeed_ <= 0)
    ground = physics->raycast(feet + Vec3::up() * 0.5f, -Vec3::up(), 0.55f + drop, groundMask);
  if (ground && !ground->isTrigger) {
    t.setPosition({feet.x, ground->point.y, feet.z});
    verticalSpeed_ = 0;
    grounded = true;
    jumping = false;
    fallingDistance = 0;
    return;
  }
  grounded = false;
  verticalSpeed_ -= gravity * dt;
  float dy = verticalSpeed_ * dt;
  if (dy < 0) fallingDistance += -dy;
  t.setPosition(feet + Vec3::up() * dy);
}

void PlayerWalker::updateWater() {
  engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
  Vec3 eye = cameraHolder ? cameraHolder->transform.position() : transform().position() + Vec3::up() * midPos;
  auto surface = physics ? physics->raycast(eye, Vec3::up(), 100, waterMask) : std::nullopt;
  holdingBreath = surface && surface->collider && surface->collider->object().compareTag("Water");
  lowerGunForSwim = holdingBreath && moving;
}

void PlayerWalker::describe(engine::Describe<PlayerWalker>& d) {
  d.field("inputX", &PlayerWalker::inputX)
      .field("inputY", &PlayerWalker::inputY)
      .field("moving", &PlayerWalker::moving)
      .field("sprintActive", &PlayerWalker::sprintActive)
      .field("sprintForwardOnly", &PlayerWalker::sprintForwardOnly)
      .field("cancelSprint", &PlayerWalker::cancelSprint)
      .field("sprintReload", &PlayerWalker::sprintReload)
      .field("crouched", &PlayerWalker::crouched)
      .field("prone", &PlayerWalker::prone)
      .field("proneRisen", &PlayerWalker::proneRisen)
      .field("jumping", &PlayerWalker::jumping)
      .field("grounded", &PlayerWalker::grounded)
      .field("fallingDistance", &PlayerWalker::fallingDistance)
      .field("holdingBreath", &PlayerWalker::holdingBreath)
      .field("lowerGunForSwim", &PlayerWalker::lowerGunForSwim)
      .field("hideWeapon", &PlayerWalker::hideWeapon)
      .field("lowerGunForClimb", &PlayerWalker::lowerGunForClimb)
      .field("holdingObject", &PlayerWalker::holdingObject)
      .field("walkSpeed", &PlayerWalker::walkSpeed)
      .field("sprintSpeed", &PlayerWalker::sprintSpeed)
      .field("crouchSpeed", &PlayerWalker::crouchSpeed)
      .field("proneSpeed", &PlayerWalker::proneSpeed)
      .field("jumpSpeed", &PlayerWalker::jumpSpeed)
      .field("gravity", &PlayerWalker::gravity)
      .field("useGravity", &PlayerWalker::useGravity)
      .field("standingCamHeight", &PlayerWalker::standingCamHeight)
      .field("crouchCamHeight", &PlayerWalker::crouchCamHeight)
      .field("proneCamHeight", &PlayerWalker::proneCamHeight)
      .field("camHeightSpeed", &PlayerWalker::camHeightSpeed)
      .field("midPos", &PlayerWalker::midPos)
      .field("playerHeightMod", &PlayerWalker::playerHeightMod)
      .field("groundMask", &PlayerWalker::groundMask)
      .field("waterMask", &PlayerWalker::waterMask)
      .field("cameraHolder", &PlayerWalker::cameraHolder)
      .field("capsule", &PlayerWalker::capsule)
      .field("input", &PlayerWalker::input)
      .field("controller", &PlayerWalker::controller);
}

}  // namespace kit
