// The weapon's frame: it follows the view and the player's body (ready, sprint, climb, hidden),
// shades itself, keeps the displays, reloads when empty, clicks, switches fire modes, fades its
// flash, hands the fire inputs on, smooths its angles and runs its light; after the frame's
// updates it rolls the model.
#include <algorithm>
#include <cmath>

#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ShapeRenderer.h"
#include "platform/kit/AimState.h"
#include "platform/kit/AmmoDisplay.h"
#include "platform/kit/Casts.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/Smoothing.h"
#include "platform/kit/ThirdPersonCharacter.h"
#include "platform/kit/ViewAnimOffsets.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponMount.h"

namespace game {

using engine::Quat;
using engine::Vec3;
using kit::InputState;

namespace {

constexpr float kThirdPersonScale = 0.001f;
// Scales readyTime down while in the third person: a readyTime of 0.5 gives a readyTimeAmt of 0.1.
constexpr float kThirdPersonReady = 0.2f;
constexpr float kShadeBlendRate = 5;
constexpr float kFallLimit = 0.75f;
constexpr float kAnimationDone = 0.65f;
constexpr float kClockSampleEvery = 2;
constexpr float kAngleSmoothing = 0.14f, kRollSmoothing = 0.1f;
constexpr float kStrafeRate = 7, kAimReturnRate = 0.05f;
constexpr float kNoLimit = -1;

}  // namespace

// Work splits at the time scale: the first block needs running time, the sound pitch is set even
// when time stands still, and everything after the early return needs running time again. Within
// the first block updatePose settles canShoot before the click, the mode switch and the sprint
// animation read it.
void WeaponBehavior::onUpdate() {
  // The walker, the player controller and the inventory are dereferenced below without null
  // checks, so nothing may run until the kit is ready.
  if (!kitReady_) return;
  const engine::Time& c = clock();
  kit::PlayerWalker& walker = *walkerComponent;
  bool alive = playerControllerComponent->alive();
  if (c.timeScale > 0 && c.deltaTime > 0) {
    horizontal = walker.inputX;
    vertical = walker.inputY;
    if (engine::Transform* cam = camera()) {
      engine::SceneObject* parent = object().parent();
      // The ray starts at the camera but takes its direction from the parent object, or from the
      // weapon itself when it has no parent.
      weaponRay = {cam->position(), parent ? parent->transform.forward() : transform().forward()};
      weaponLookDirection = (weaponRay.at(20) - cam->position()).normalized();
    }
    followThirdPerson();
    // A weapon that neither reloads nor counts as nonReloadWeapon is put away once its ammo is
    // gone. The flag is set ahead of updatePose, which acts on it in the same frame.
    if (!doReload && !nonReloadWeapon && ammo < 1) walker.hideWeapon = true;
    shade();
    // An explicit shot origin wins. Otherwise the point lies shotOriginDist behind the muzzle
    // flash, along its forward axis, and with neither object origin keeps its last value.
    if (shotOrigin)
      origin = shotOrigin->transform.position();
    else if (muzzleFlash)
      origin = muzzleFlash->transform.position() - muzzleFlash->transform.forward() * shotOriginDist;
    for (kit::AmmoDisplay* display : {ammoDisplay.get(), ammoDisplayShadow.get()}) {
      if (!display) continue;
      display->magazine = bulletsLeft;
      display->reserve = ammo;
      if (!unarmed && !isMelee()) display->showMags = doReload;
    }
    if (!unarmed) {
      if (alive) {
        lastReload = now() < reloadLastStartTime + reloadLastTime;
        bool interrupted = false;
        if (doReload && !meleeActive) {
          bool fireHeld = input(&InputState::fireHold);
          // Sprinting cuts a reload only while the player really moves, and not when sprint
          // reloads are allowed, fire is held or the sprint is being cancelled.
          bool sprintCut = walker.sprintActive && walker.moving && !walker.sprintReload && !fireHeld &&
                           !walker.cancelSprint;
          // Holding fire breaks off a round-by-round reload only after two steps are in: with
          // bulletsToReload at 1, bulletsReloaded must be 2 or more. More than reloadTime must
          // also have passed since reloadEndTime.
          bool fireCut = fireHeld && bulletByBullet() && bulletsReloaded >= 2 * bulletsToReload &&
                         now() - reloadEndTime > reloadTime;
          interrupted = sprintCut || fireCut || walker.hideWeapon;
          if (interrupted) interruptReload();
          // Evaluated after a possible interruptReload, with canShoot still as the previous
          // frame's updatePose left it. The interrupted flag is tested separately below, so a
          // reload cut in this frame is not started again at once.
          bool mayReload = now() - shootStartTime > fireRate && (canShoot || walker.sprintReload) &&
                           ammo >= 1 && !reloading() && !switching() && !hideAnimState && ready();
          if (!interrupted && bulletsLeft <= 0 && mayReload) startRoutine("Reload", Reload());
        }
        updatePose();
        fireHeldOrUp();
        fireModeSwitch();
        // The count outlives the fire interval by 0.2 seconds: with a fireRate of 0.1 it is
        // cleared once more than 0.3 seconds have passed since the shot began.
        if (now() - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;
      }
      sprintAnimation();
    }
  }

  // Pitch follows the time scale, so half speed halves it and a stopped clock sets it to zero.
  // This has to come before the early return, or sounds would keep their old pitch during a pause.
  float scale = c.timeScale;
  if (otherfx) otherfx->pitch = scale;
  if (firefx) {
    firefx->pitch = firePitch * scale;
    if (autoFireAsource1) autoFireAsource1->pitch = firefx->pitch;
    if (autoFireAsource2) autoFireAsource2->pitch = firefx->pitch;
  }
  if (scale <= 0) return;

  if (thirdPerson()) {
    muzzleRendererComponent = TPmuzzleRenderer;
    // The index runs up to and including barrelFlashes.size(), because fadeMuzzle numbers the
    // extra barrels from 1. With two entries the loop visits 0, 1 and 2.
    for (std::size_t barrel = 0; barrel <= barrelFlashes.size(); ++barrel)
      if (engine::ShapeRenderer* r = barrelRenderer(barrel)) r->setEnabled(false);
  } else {
    muzzleRendererComponent = FPmuzzleRenderer;
  }
  if (!unarmed) {
    if (alive) {
      // The fade comes before the fire calls, so it works on the flash as earlier frames left it.
      // It also relies on muzzleRendererComponent having just been chosen for the current view.
      fadeMuzzle();
      reloadInput();
      if (fireOnRelease) PullAndRelease();
      if (offhandMeleeAttack) OffhandStrike();
      FireInput();
    } else if (doReleaseFire) {
      // A player who dies with a release throw under way no longer reaches the fire calls, so the
      // off-hand flag is dropped here.
      inventoryComponent->offhandThrow = false;
    }
    if (c.smoothDeltaTime > 0) smoothAngles();
  }
  if (useLight) runLight();
}

// thirdpersonState remembers which scale is applied, so the mesh is rescaled only when the view
// changes. The mesh is shrunk rather than disabled, and its transform goes on being rolled in
// onLateUpdate.
void WeaponBehavior::followThirdPerson() {
  if (thirdPerson()) {
    if (!thirdpersonState) {
      weaponMesh->transform.setLocalScale({kThirdPersonScale, kThirdPersonScale, kThirdPersonScale});
      thirdpersonState = true;
    }
    readyTimeAmt = readyTime * kThirdPersonReady;
  } else if (thirdpersonState) {
    weaponMesh->transform.setLocalScale(initialWeaponMeshScale);
    thirdpersonState = false;
  }
}

// The weapon darkens while the sun is blocked; the line test runs only every updateInterval.
void WeaponBehavior::shade() {
  // The share of the remaining distance covered this frame: a 0.02 second step times 5 moves the
  // colour a tenth of the way.
  float blend = clock().smoothDeltaTime * kShadeBlendRate;
  Color white;
  bool apply = true;
  if (shadeWeapon && sunLightObj) {
    // Between tests shaded keeps its last answer while the colour goes on blending every frame, so
    // a longer updateInterval delays the change but does not make it jump.
    if (now() - lastUpdate > updateInterval) {
      if (engine::Transform* cam = camera()) litPos = cam->position() - cam->up() * 0.25f;
      // In manual mode shaded is left as it was set elsewhere. Otherwise the test reaches only as
      // far as the sun object, and without a physics service the weapon counts as lit.
      if (!manualShadingMode) {
        engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
        Vec3 toSun = sunLightObj->transform.position() - litPos;
        shaded = physics && kit::castThrough(*physics, litPos, toSun, toSun.length(), bulletMask).has_value();
      }
      lastUpdate = now();
    }
    if (shaded) {
      // Only the red channel decides whether darkening is finished. Once it is no higher than
      // shadeColor's, neither the colour nor the materials are touched.
      apply = smoothedColor.r > shadeColor.r;
      if (apply) smoothedColor = kit::lerpColor(smoothedColor, shadeColor, blend);
    } else {
      smoothedColor = kit::lerpColor(smoothedColor, white, blend);
    }
  } else {
    smoothedColor = kit::lerpColor(smoothedColor, white, blend);
    shaded = false;
  }
  if (!apply) return;
  for (const MaterialSlot& slot : materialList)
    if (engine::Material* m = slot.get()) m->setColor("_Color", smoothedColor);
}

// Settles on one of three poses each frame: hidden, lowered for sprinting or crawling, or ready.
// The first two return early, and canShoot comes out false for the lowered pose and for a climb.
void WeaponBehavior::updatePose() {
  kit::PlayerWalker& walker = *walkerComponent;
  kit::WeaponInventory& inventory = *inventoryComponent;
  // recoveryTime is stamped only on the change from lowered to ready, so calling this every frame
  // does not keep pushing it forward.
  auto enterReady = [this] {
    if (!sprintState) {
      sprintState = true;
      recoveryTime = now();
    }
    canShoot = true;
  };
  if (walker.hideWeapon) {
    CancelWeaponPull(false);
    hideAnimState = true;
    inventory.pullGrenadeState = inventory.offhandThrow = inventory.grenadeThrownState = false;
    // A climb blocks firing and shifts the aim, further for melee weapons. Any other reason for
    // hiding leaves canShoot true, and the automatic reload is then held back by hideAnimState
    // instead.
    if (walker.lowerGunForClimb) {
      sprintState = false;
      if (aimComponent) aimComponent->climbOffset = isMelee() ? -1.4f : -0.4f;
      canShoot = false;
    } else {
      enterReady();
    }
    return;
  }
  hideAnimState = false;
  if (aimComponent) aimComponent->climbOffset = 0;
  bool fireHeld = input(&InputState::fireHold);
  // Whether the body allows the lowered pose, movement aside. Held fire brings the weapon up from
  // a sprint but not while prone, and zooming prevents lowering except for melee weapons. In a
  // jump, or after falling more than kFallLimit, the weapon is up as well.
  bool body = (walker.sprintActive || walker.prone) && (!reloading() || walker.sprintReload) &&
              !walker.crouched && !(zoomed() && !isMelee()) && !walker.cancelSprint &&
              (walker.grounded || !walker.jumping) && walker.fallingDistance <= kFallLimit &&
              (!fireHeld || walker.prone);
  // With sprintForwardOnly, sideways input alone does not lower the weapon, except when prone,
  // where crawling sideways counts too.
  bool movement =
      (walker.sprintForwardOnly ? vertical != 0 : walker.moving) || (walker.prone && horizontal != 0);
  if (body && movement) {
    sprintState = false;
    canShoot = false;
    return;
  }
  // Stopping keeps a sprint reload's credit; anything else about the body clears it.
  if (!body) sprintReloadState = false;
  enterReady();
}

// A weapon without an animator counts as past any point, so nothing that waits for an animation is
// blocked on it.
bool WeaponBehavior::animationPast(float normalizedTime) const {
  return !AnimatorComponent || AnimatorComponent->normalizedTime() > normalizedTime;
}

// The empty click plays once per press; while fire is up the audio clock is sampled now and then,
// so Fire can tell whether it still runs.
void WeaponBehavior::fireHeldOrUp() {
  if (input(&InputState::fireHold)) {
    // cantFireState is the once-per-press latch: the click clears it and only releasing fire sets
    // it again. Weapons with meleeIfNoAmmo stay silent.
    if (cantFireState && canShoot && bulletsLeft <= 0 && doReload && ammo <= 0 && !meleeIfNoAmmo &&
        animationPast(kAnimationDone)) {
      playOther(noammoSnd);
      cantFireState = false;
      shooting = false;
    }
    return;
  }
  waterFireState = false;
  cantFireState = true;
  if (now() - oldTimeChecked > kClockSampleEvery) {
    oldTime = audioClock();
    oldTimeChecked = now();
  }
}

// fireModeState allows one switch per press and is rearmed when both buttons are up. A press
// refused because of a reload, the pose or the animation does not use it up.
void WeaponBehavior::fireModeSwitch() {
  if (!input(&InputState::fireModePress) && !input(&InputState::dpadUpPress)) {
    fireModeState = true;
    return;
  }
  if (!fireModeState || !canShoot || reloading() || !animationPast(kAnimationDone)) return;
  // The burst and release state is cleared even when the mode cannot be selected.
  burstShotsFired = 0;
  burstState = false;
  doReleaseFire = false;
  if (!fireModeSelectable) return;
  bool onePellet = projectileCount == 1;
  // With burstAndAuto the modes cycle from semi to burst to automatic and back: the first press
  // clears semiAuto and sets burstFire, the second clears burstFire, the third sets semiAuto.
  // Without it the switch toggles between semiAuto on and off.
  if (semiAuto) {
    semiAuto = false;
    fireModeState = false;
    // This is alpha lost per second in fadeMuzzle: from 1, a rate of 6.5 empties the flash in
    // about 0.15 seconds, while 3.5 takes about 0.29.
    muzzleFlashReduction = onePellet ? 6.5f : 2.0f;
    playOther(noammoSnd);
    if (burstAndAuto && !burstFire) burstFire = true;
  } else {
    if (burstAndAuto && burstFire)
      burstFire = false;
    else
      semiAuto = true;
    fireModeState = false;
    muzzleFlashReduction = onePellet ? 3.5f : 2.0f;
    playOther(noammoSnd);
  }
}

void WeaponBehavior::sprintAnimation() {
  const kit::PlayerWalker& walker = *walkerComponent;
  bool rising = walker.midPos < walker.standingCamHeight && walker.proneRisen;
  // canShoot is also false during a climb, so hiding is excluded here to keep the sprint animation
  // out of it. Rising from prone and reloading are excluded in the same way.
  bool lowered = !canShoot && !hideAnimState && !walker.crouched && !rising && !reloading() &&
                 !walker.cancelSprint && walker.moving;
  // Triggers fire only on a change; without this test the animation would be triggered again every
  // frame.
  if (lowered == sprintAnimState) return;
  inventoryComponent->sprintSwitchTime = now();
  trigger(AnimatorComponent.get(), lowered ? "Sprinting" : "SprintingReverse");
  sprintAnimState = lowered;
}

void WeaponBehavior::fadeMuzzle() {
  float dt = clock().deltaTime;
  // The view's muzzle flash and, in the first person, the other barrels' flashes fade as one.
  engine::ShapeRenderer* view = muzzleFlash ? muzzleRendererComponent.get() : nullptr;
  // Index 0 stands for the view's own flash and the rest for the extra barrels. With two entries
  // in barrelFlashes that makes three in the first person and one in the third.
  std::size_t barrels = 1 + (thirdPerson() ? 0 : barrelFlashes.size());
  auto flashOf = [&](std::size_t barrel) { return barrel == 0 ? view : barrelRenderer(barrel); };
  bool lit = false;
  for (std::size_t barrel = 0; barrel < barrels; ++barrel)
    if (engine::ShapeRenderer* r = flashOf(barrel)) lit = lit || r->enabled();
  if (lit) {
    // The alpha is shared and lowered once per frame, before the loop, so the number of barrels
    // does not speed up the fade. It stops at exactly zero, which is what switches the renderers
    // off.
    muzzleFlashColor.a = std::max(0.0f, muzzleFlashColor.a - muzzleFlashReduction * dt);
    for (std::size_t barrel = 0; barrel < barrels; ++barrel) {
      engine::ShapeRenderer* r = flashOf(barrel);
      if (!r || !r->enabled()) continue;
      r->material().setColor("_TintColor", muzzleFlashColor);
      if (muzzleFlashColor.a <= 0) r->setEnabled(false);
    }
  }
  engine::Light* light = muzzleLightComponent.get();
  if (!muzzleLightObj || !light) return;
  if (thirdPerson()) {
    light->intensity = 0;
    light->setEnabled(false);
  } else if (light->enabled() && now() - shootStartTime > muzzleLightDelay) {
    light->intensity -= muzzleLightReduction * dt;
    if (light->intensity <= 0) light->setEnabled(false);
  }
}

// Starts a reload on request, even with rounds left, but not with a full magazine, without reserve
// ammo or while fire is held.
void WeaponBehavior::reloadInput() {
  if (!input(&InputState::reloadPress) || reloading() || ammo < 1 || !doReload ||
      bulletsLeft >= bulletsPerClip || now() - shootStartTime <= fireRate || input(&InputState::fireHold))
    return;
  // Must be set after this frame's updatePose, which clears the credit whenever the body does not
  // allow the lowered pose.
  sprintReloadState = true;
  startRoutine("Reload", Reload());
}

void WeaponBehavior::smoothAngles() {
  float dt = clock().smoothDeltaTime;
  // The pivot's animation offset is added to the yaw target rather than to the result, so it is
  // smoothed along with the rest.
  float pivotY = weaponPivotComponent ? weaponPivotComponent->animOffsetTarget.y : 0.0f;
  gunAngles.x =
      kit::smoothDampAngle(gunAngles.x, gunAnglesTarget.x, gunAngleVel.x, kAngleSmoothing, kNoLimit, dt);
  gunAngles.y = kit::smoothDampAngle(gunAngles.y, gunAnglesTarget.y + pivotY, gunAngleVel.y, kAngleSmoothing,
                                     kNoLimit, dt);
  gunAngles.z =
      kit::smoothDampAngle(gunAngles.z, gunAnglesTarget.z, gunAngleVel.z, kAngleSmoothing, kNoLimit, dt);
  transform().setLocalEulerAngles(gunAngles);
}

void WeaponBehavior::runLight() {
  engine::Transform* cam = camera();
  if (spot && cam) {
    engine::Transform& t = spot->transform();
    // Zooming in the third person uses the camera placement too; otherwise the beam starts behind,
    // above and to the right of the body.
    if (!thirdPerson() || zoomed()) {
      Quat base = lightBaseObj ? lightBaseObj->transform.rotation() : cam->rotation();
      t.setPosition(cam->position());
      t.setRotation(flipLightFacing ? Quat::angleAxis(180, Vec3::up()) * base : base);
    } else if (thirdPersonComponent) {
      const engine::Transform& body = thirdPersonComponent->transform();
      t.setPosition(body.position() - body.forward() * 1.2f + body.up() * 0.5f + body.right() * 0.5f);
      t.setRotation(body.rotation());
    }
  }
  // With useZoomSwitch the zoom button toggles the light as well. Both inputs are joined in one
  // test, so pressing them together toggles it once.
  if (!input(&InputState::flashlightPress) && !(useZoomSwitch && input(&InputState::zoomPress))) return;
  playOther(noammoSnd);
  lightOn = !lightOn;
  if (lightConeMesh) lightConeMesh->setEnabled(lightOn);
  if (spot) spot->setEnabled(lightOn);
  if (point) point->setEnabled(lightOn);
}

// The roll of the model after every update: block and backstab rolls, sway, strafing and the
// view's animation, turned about the muzzle so the sights stay put.
void WeaponBehavior::onLateUpdate() {
  if (!kitReady_) return;
  const engine::Time& c = clock();
  float dt = c.smoothDeltaTime;
  if (!(c.timeScale > 0 && c.deltaTime > 0 && dt > 0)) return;
  bool backstab = playerControllerComponent->canBackstab;
  // While a shot's fire interval runs the target roll is zero, which overrides both the block and
  // the backstab roll. Only the target jumps; the smoothed value eases after it.
  if (now() - shootStartTime < fireRate)
    weapRollAmt = 0;
  else if (zoomed() && zoomIsBlock)
    weapRollAmt = backstab ? backstabRoll : blockRoll;
  else
    weapRollAmt = backstab ? backstabRoll : 0;
  weapRollAmtSmoothed =
      kit::smoothDampAngle(weapRollAmtSmoothed, weapRollAmt, rollAngleVel, kRollSmoothing, kNoLimit, dt);
  strafeSmoothed = engine::lerp(strafeSmoothed, walkerComponent->inputX, engine::clamp01(dt * kStrafeRate));
  float sway = aimComponent ? aimComponent->sideSway : 0.0f;
  float bobZ = aimComponent ? aimComponent->weaponAngleBob.z : 0.0f;
  float pivotZ = weaponPivotComponent ? weaponPivotComponent->animOffsetTarget.z : 0.0f;
  float animZ = viewAnimComponent ? viewAnimComponent->weaponAngleAnim.z : 0.0f;
  // Strafing is subtracted, so the model leans against the sideways input. The last term is a
  // product and vanishes when either the view animation or the aim component is absent.
  rollRot = initialRollAngle + weapRollAmtSmoothed + sway * rollSwayAmt + pivotZ -
            strafeSmoothed * strafeRoll - animZ * bobZ;
  engine::Transform& model = weaponMesh->transform;
  // The signed turn still missing, taken the short way round: from 350 to 10 degrees it is 20.
  // rotateAround adds to the present rotation, so passing rollRot itself would spin the model
  // further every frame.
  rollNeutralAngle = kit::deltaAngle(model.localEulerAngles().z, rollRot);
  if (zoomed() && !zoomIsBlock) {
    Vec3 toRest = weaponMeshInitalPos - model.localPosition();
    // Turning about the muzzle also shifts the model's position, so while aiming it creeps back to
    // rest at 0.05 units per second, or 0.001 in a 0.02 second frame. A remainder no longer than
    // the step snaps to rest, which also avoids dividing by a zero length.
    float step = dt * kAimReturnRate, left = toRest.length();
    model.setLocalPosition(left <= step ? weaponMeshInitalPos
                                        : model.localPosition() + toRest * (step / left));
  }
  // The muzzle flash is preferred here, whereas onUpdate prefers shotOrigin for the shot's origin.
  // With neither, the model is not rolled.
  engine::SceneObject* pivot = muzzleFlash ? muzzleFlash.get() : shotOrigin.get();
  if (pivot) kit::rotateAround(model, pivot->transform.position(), model.forward(), rollNeutralAngle);
}

}  // namespace game
