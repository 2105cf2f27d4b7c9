// The player's third-person body.
#include "platform/kit/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/kit/AimState.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/PlayerCamera.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/Smoothing.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

using engine::Vec3;

// Shows the player's body in third person, puts the gun of the current inventory slot in its
// hands, and animates it from the walker, aim state and weapon. onUpdate settles visibility and
// the gun first, because limitWeapon then reads whether that gun is active. actionPose finds the
// start of shots, swings and strikes by comparing the weapon's flags with last frame's, stamps
// their times, and builds a lean from them. That lean is laid over the model's rest rotation,
// taken once at creation.
void ThirdPersonCharacter::onCreate() {
  if (!camera) camera = engine().findFirst<PlayerCamera>();
  if (!walker) walker = getInParent<PlayerWalker>();
  if (model) rest_ = model->transform.localRotation();
}

void ThirdPersonCharacter::onUpdate() {
  bool shown = camera && camera->thirdPersonActive;
  if (model && model->activeSelf() != shown) model->setActive(shown);
  auto* controller = getInParent<PlayerController>();
  if (controller && controller->inventory) holdSlot(controller->inventory->currentSlot);
  limitWeapon(controller && controller->inventory ? controller->inventory->currentCarried() : nullptr, shown);
  float now = static_cast<float>(time().time);
  // Worked out while the body is hidden too, so the remembered flags stay current and an old
  // action doesn't start when the body appears.
  pose = actionPose(now);
  // Built from the rest rotation rather than the current one, so leans don't pile up from frame to
  // frame.
  if (model) model->transform.setLocalRotation(rest_ * engine::Quat::euler(pose));
}

void ThirdPersonCharacter::holdSlot(int slot) {
  if (!guns) return;
  // The slot number is the child's index under guns, so the order of the children must match the
  // inventory's slots; a negative slot holds nothing.
  engine::SceneObject* held = slot >= 0 ? guns->transform.child(static_cast<std::size_t>(slot)) : nullptr;
  if (gun.get() == held) return;
  if (gun) gun->setActive(false);
  if (held) held->setActive(true);
  gun = held;
}

void ThirdPersonCharacter::limitWeapon(CarriedWeapon* weapon, bool shown) const {
  if (!weapon) return;
  bool crawling = walker && walker->prone && walker->moving;
  // With the body hidden the weapon gets false and true, whatever the walker or the gun is doing.
  weapon->setBodyLimits(shown && crawling, !shown || (gun && gun->activeInHierarchy()));
}

Vec3 ThirdPersonCharacter::actionPose(float now) {
  auto* controller = getInParent<PlayerController>();
  const CarriedWeapon* weapon =
      controller && controller->inventory ? controller->inventory->currentCarried() : nullptr;
  // Without a weapon the default handling stands in, so the code below needs no null checks.
  const WeaponHandling feel = weapon ? weapon->handling() : WeaponHandling{};
  bool sprinting = walker && walker->sprintActive && walker->moving;
  if (animator && walker) {
    float speed = std::sqrt(walker->inputX * walker->inputX + walker->inputY * walker->inputY);
    // A full push gives 1 walking and 2 sprinting.
    animator->setFloat("Speed", walker->sprintActive ? speed * 2 : speed);
    animator->setBool("run", sprinting);
    animator->setBool("Crouch", walker->crouched);
    animator->setBool("Prone", walker->prone);
  }
  if (animator) {
    animator->setInteger("WeaponType", feel.tpAnimType);
    animator->setBool("Shooting", feel.shooting);
    animator->setBool("Pulling", feel.pulling);
    animator->setBool("Blocking", controller && controller->aimState && controller->aimState->blocking);
    // The gun is held at the ready, lowered only for a sprint (which a shot or the aim ends).
    animator->setBool("aim", !sprinting || (controller && controller->zoomed));
    bool reloading = controller && controller->aimState && controller->aimState->reloading;
    // Triggered only on the frame a reload begins; otherwise it would fire again on every frame of
    // the reload.
    if (reloading && !reloading_) animator->setTrigger("Reload");
    reloading_ = reloading;
  }
  // What began this frame (a swing or a strike counts as a shot to the weapon, not to the body).
  if (feel.shooting && !shooting_ && !feel.melee && !feel.striking) {
    shotAt_ = now;
    pump_ = feel.tpShotgunPump;
  }
  if (feel.swingRight != swingRight_) {
    // A swing to the left sends the next one right, and the other way round.
    swungLeft_ = feel.swingRight;
    swingAt_ = now;
    swingLength_ = swungLeft_ ? feel.tpSwingTimeL : feel.tpSwingTimeR;
  }
  if (feel.striking && !striking_) {
    strikeAt_ = now;
    bash_ = feel.tpOffhandBash;
  }
  // Stored after all the comparisons above, which need last frame's values.
  shooting_ = feel.shooting;
  swingRight_ = feel.swingRight;
  striking_ = feel.striking;

  Vec3 p;
  float sinceShot = now - shotAt_;
  // The kick peaks at 0.075 s and is gone by 0.15 s. The pump's clock starts there, and arc gives
  // 0 before its start, so the two don't overlap.
  p.x -= kickAngle * arc(sinceShot, 0.15f);
  if (pump_) p.x += pumpAngle * arc(sinceShot - 0.15f, pumpTime);
  if (feel.pulling) {
    // A pullFull of zero counts as fully drawn and avoids dividing by zero. With 0.5 s, a pull
    // begun 0.25 s ago leans half of pullLean.
    float drawn = pullFull > 0 ? std::clamp((now - feel.pullStart) / pullFull, 0.0f, 1.0f) : 1.0f;
    // A bow is drawn turned side-on; a throw winds up leaning back.
    if (feel.tpAnimType == 6)
      p.y += pullLean * drawn;
    else
      p.x -= pullLean * drawn;
  }
  // The side was fixed when the swing began, and the lean returns to zero by itself once
  // swingLength_ has passed.
  p.z += (swungLeft_ ? swingAngle : -swingAngle) * arc(now - swingAt_, swingLength_);
  float strike = arc(now - strikeAt_, strikeTime);
  // A bash pitches the body about x, while other strikes turn it about y.
  if (bash_)
    p.x += bashAngle * strike;
  else
    p.y -= bashAngle * strike;
  return p;
}

// The pose is listed with the settings, but the start times and last-frame flags are not.
void ThirdPersonCharacter::describe(engine::Describe<ThirdPersonCharacter>& d) {
  d.field("model", &ThirdPersonCharacter::model)
      .field("gun", &ThirdPersonCharacter::gun)
      .field("guns", &ThirdPersonCharacter::guns)
      .field("animator", &ThirdPersonCharacter::animator)
      .field("camera", &ThirdPersonCharacter::camera)
      .field("walker", &ThirdPersonCharacter::walker)
      .field("pose", &ThirdPersonCharacter::pose)
      .field("kickAngle", &ThirdPersonCharacter::kickAngle)
      .field("pumpAngle", &ThirdPersonCharacter::pumpAngle)
      .field("pumpTime", &ThirdPersonCharacter::pumpTime)
      .field("pullLean", &ThirdPersonCharacter::pullLean)
      .field("pullFull", &ThirdPersonCharacter::pullFull)
      .field("swingAngle", &ThirdPersonCharacter::swingAngle)
      .field("bashAngle", &ThirdPersonCharacter::bashAngle)
      .field("strikeTime", &ThirdPersonCharacter::strikeTime);
}

}  // namespace kit
