// The player's movement and the body flags the weapons read.
#include "platform/kit/PlayerWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/kit/AimState.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/Casts.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

using engine::Vec3;

// Turns one frame of input into stance, sprint, climb, walk, fall and water state, leaving the
// results in public fields for the weapons and the body. onUpdate runs the steps in a fixed order:
// stance and sprint pick the speed, and the climb is settled before walking and gravity because
// both are skipped on a climb edge. Some answers carry over a frame: updateVertical finds the
// ground that the next frame's jump and prone presses test, and updateWater's breath flag holds
// back the next frame's sprint. The weapon comes through the controller's inventory, and is null
// when either is absent.
static CarriedWeapon* currentWeapon(const PlayerController* c) {
  return c && c->inventory ? c->inventory->currentCarried() : nullptr;
}

void PlayerWalker::onCreate() {
  if (!input) input = get<InputState>();
  if (!controller) controller = get<PlayerController>();
  if (!capsule) capsule = get<engine::CapsuleCollider>();
  // Starting at standing height keeps the view from easing up or down on the first frame.
  midPos = standingCamHeight;
}

void PlayerWalker::onUpdate() {
  float dt = time().deltaTime;
  // A frame with no time passing changes nothing, so even the input flags keep their last values.
  if (dt <= 0) return;
  bool alive = !controller || !controller->dead;
  // A dead player gets a null input: the move is zero and presses are ignored, while gravity and
  // the view height keep running. Without a controller the player counts as alive.
  const InputState* in = input && alive ? input.get() : nullptr;
  inputX = in ? in->moveX : 0.0f;
  inputY = in ? in->moveY : 0.0f;
  moving = std::fabs(inputX) > 0.1f || std::fabs(inputY) > 0.1f;
  updateStance(in);
  updateSprint(in);

  updateClimb(dt);

  float speed = prone ? proneSpeed : crouched ? crouchSpeed : sprintActive ? sprintSpeed : walkSpeed;
  engine::Transform& t = transform();
  Vec3 forward = t.forward(), right = t.right();
  // Flattened before normalizing, so looking up or down doesn't shorten the step.
  forward.y = right.y = 0;
  Vec3 move = right.normalized() * inputX + forward.normalized() * inputY;
  // Only a move longer than 1 is cut: a full diagonal (1, 1) has length 1.41 and becomes 1, while
  // a half push still walks at half speed.
  if (move.lengthSquared() > 1) move = move.normalized();
  if (moving && !climbing) t.setPosition(t.position() + clearMove(move * (speed * dt)));
  if (!climbing) updateVertical(dt);
  updateWater();
}

void PlayerWalker::onTriggerEnter(engine::Collider& other) {
  // The edge is only remembered here; whether the player is still on it is measured each frame by
  // onClimbEdge, and updateClimb forgets it when a climb ends.
  if (auto* edge = dynamic_cast<engine::BoxCollider*>(&other); edge && other.object().compareTag("Ladder"))
    climbEdge = edge;
}

bool PlayerWalker::onClimbEdge() const {
  const engine::BoxCollider* edge = climbEdge.get();
  if (!edge || !edge->enabled() || !edge->object().activeInHierarchy()) return false;
  // Measured in the edge's own space, so a turned box works too. The body's radius widens the
  // sides, since its centre stays outside the box: 1 m wide with a 0.4 m radius reaches 0.9 m from
  // the middle. Height isn't widened, so the climb ends as the player's position passes the top.
  engine::Vec3 local = edge->object().transform.inverseTransformPoint(transform().position()) - edge->center;
  float reach = capsule ? capsule->radius : 0.4f;
  return std::fabs(local.x) <= edge->size.x / 2 + reach && std::fabs(local.y) <= edge->size.y / 2 &&
         std::fabs(local.z) <= edge->size.z / 2 + reach;
}

// Up a climb edge while the forward input is held, hanging on it otherwise; past its top the player
// steps onto what it leads to. The weapon is lowered out of sight meanwhile.
void PlayerWalker::updateClimb(float dt) {
  bool on = onClimbEdge() && !prone;
  engine::Transform& t = transform();
  if (on && inputY > 0.1f) {
    climbing = true;
    grounded = false;
    // Any earlier fall or jump speed is dropped, or it would resume when the climb ends.
    verticalSpeed_ = 0;
    t.setPosition(t.position() + Vec3::up() * (climbSpeed * dt));
  } else if (!on && climbing) {
    climbing = false;
    climbEdge = nullptr;
    Vec3 forward = t.forward();
    forward.y = 0;
    if (forward.lengthSquared() > 1e-6f) t.setPosition(t.position() + forward.normalized() * climbStepForward);
  }
  if (on && grounded && inputY <= 0.1f) climbing = false;
  lowerGunForClimb = climbing;
  // climbHid_ records that the climb itself hid the weapon, so ending the climb doesn't reveal one
  // that something else had hidden.
  if (climbing && !hideWeapon) {
    hideWeapon = climbHid_ = true;
  } else if (!climbing && climbHid_) {
    hideWeapon = climbHid_ = false;
  }
}

void PlayerWalker::updateStance(const InputState* in) {
  // Lying down needs ground underfoot. Both presses keep crouched and prone from being true
  // together, and a crouch press while prone rises only to a crouch.
  if (in && in->pronePress && grounded) {
    prone = !prone;
    crouched = false;
  }
  if (in && in->crouchPress) {
    if (prone) {
      prone = false;
      crouched = true;
    } else {
      crouched = !crouched;
    }
  }
  // Comparing with last frame's stance catches the moment of getting up, whichever press caused
  // it.
  if (wasProne_ && !prone) proneRisen = true;
  wasProne_ = prone;
  // While crouched, the first jump press only stands the player up and a second one jumps; while
  // prone it does nothing.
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
  // The last step snaps to the target, so the equality test below is certain to succeed. At 4 m/s
  // and 0.05 s a crouch goes 1.6, 1.4, 1.2, 1.0, then 0.9.
  midPos = std::fabs(target - midPos) <= step ? target : midPos + (target > midPos ? step : -step);
  if (midPos == target) proneRisen = false;
  // With the default heights a full crouch gives (1.6 - 0.9) / 1.6 = 0.44, and prone gives 0.78.
  playerHeightMod = standingCamHeight > 0 ? (standingCamHeight - midPos) / standingCamHeight : 0;
  if (cameraHolder) {
    Vec3 p = cameraHolder->transform.localPosition();
    cameraHolder->transform.setLocalPosition({p.x, midPos, p.z});
  }
}

void PlayerWalker::updateSprint(const InputState* in) {
  bool sprintHold = in && in->sprintHold;
  // The block set by a reload lasts until the sprint control is let go, so holding it on doesn't
  // restart the sprint.
  if (!sprintHold) sprintBlocked_ = false;
  cancelSprint = sprintHold && in->fireHold;
  CarriedWeapon* weapon = currentWeapon(controller.get());
  const AimState* aim = controller ? controller->aimState.get() : nullptr;
  // Cleared before the reload press is looked at, so a request made this frame isn't wiped at
  // once.
  if (!(aim && aim->reloading)) sprintReload = false;
  // A reload asked for during a sprint is a sprint reload: it starts though the player is sprinting,
  // ends the sprint, and carries on if he sprints again before it is done.
  if (sprintActive && in && in->reloadPress && weapon) {
    // The flag is already up while CheckForReload runs, and goes back to its old value if that
    // starts no reload.
    bool was = sprintReload;
    sprintReload = true;
    if (weapon->CheckForReload())
      sprintBlocked_ = true;
    else
      sprintReload = was;
  }
  bool forwardOk = !sprintForwardOnly || inputY > 0.1f;
  bool want = sprintHold && !sprintBlocked_ && !cancelSprint && !crouched && !prone && moving && forwardOk &&
              !holdingBreath;
  // Runs only on the frame a sprint begins, before sprintActive changes.
  if (want && !sprintActive && weapon) weapon->CancelWeaponPull(true);
  sprintActive = want;
}

namespace {
// The body that meets walls: a ball at knee height, above any step or ramp it walks up, a little
// narrower than the capsule so it passes where a walker on the navigation mesh passes.
constexpr float kKneeHeight = 0.75f, kBodyRadius = 0.3f, kSkin = 0.02f;
}  // namespace

// Sweeps a ball along the move instead of testing the end point, so a long step can't skip a thin
// wall. Without a physics world the move is returned unchanged.
Vec3 PlayerWalker::clearMove(Vec3 move) const {
  engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
  if (!physics) return move;
  const Vec3 from = transform().position() + Vec3::up() * kKneeHeight;
  Vec3 done;
  // Into the wall as far as it lets, then what is left along it; a second wall stops it.
  for (int pass = 0; pass < 2; ++pass) {
    const float length = move.length();
    if (length < 1e-6f) break;
    const Vec3 way = move / length;
    // Looks a skin's width further than the move and stops that much short of a hit, so the next
    // cast doesn't start touching the wall.
    auto hit = castThrough(*physics, from + done, way, length + kSkin, groundMask, kBodyRadius);
    if (!hit) return done + move;
    const float free = std::clamp(hit->distance - kSkin, 0.0f, length);
    done += way * free;
    Vec3 across{hit->normal.x, 0, hit->normal.z};
    // A surface with no sideways normal, such as a flat ceiling, gives no direction to slide in,
    // so the move ends there.
    if (across.lengthSquared() < 1e-6f) break;
    across = across.normalized();
    move = way * (length - free);
    // Removes the part that points into the wall. With 1 m left along (0.6, 0, 0.8) and a normal
    // of (0, 0, -1), 0.6 m along x remains for the second pass.
    move -= across * dot(move, across);
  }
  return done;
}

void PlayerWalker::updateVertical(float dt) {
  if (!useGravity) return;
  engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
  engine::Transform& t = transform();
  Vec3 feet = t.position();
  // The ground cast is lengthened by this frame's fall, so a fast drop can't pass through the
  // floor: 10 m/s over 0.05 s adds 0.5 m.
  float drop = verticalSpeed_ < 0 ? -verticalSpeed_ * dt : 0.0f;
  std::optional<engine::RaycastHit> ground;
  // Skipped while rising, or a jump would be snapped back down on its first frame. The cast starts
  // 0.5 m above the feet and reaches 0.05 m below them, so low steps are climbed and small dips
  // followed.
  if (physics && verticalSpeed_ <= 0)
    ground = castThrough(*physics, feet + Vec3::up() * 0.5f, -Vec3::up(), 0.55f + drop, groundMask);
  if (ground) {
    t.setPosition({feet.x, ground->point.y, feet.z});
    verticalSpeed_ = 0;
    grounded = true;
    jumping = false;
    fallingDistance = 0;
    return;
  }
  grounded = false;
  // Speed changes before position: from rest with gravity 20 and 0.05 s, the speed becomes -1 and
  // the feet sink 0.05 m. Only downward travel is counted, so a jump's fall is measured from its
  // highest point.
  verticalSpeed_ -= gravity * dt;
  float dy = verticalSpeed_ * dt;
  if (dy < 0) fallingDistance += -dy;
  t.setPosition(feet + Vec3::up() * dy);
}

void PlayerWalker::updateWater() {
  engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
  Vec3 eye = cameraHolder ? cameraHolder->transform.position() : transform().position() + Vec3::up() * midPos;
  // The view is under water when the first surface found within 100 m above it is tagged "Water".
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
      .field("climbing", &PlayerWalker::climbing)
      .field("climbSpeed", &PlayerWalker::climbSpeed)
      .field("climbStepForward", &PlayerWalker::climbStepForward)
      .field("climbEdge", &PlayerWalker::climbEdge)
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
