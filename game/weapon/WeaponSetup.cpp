// The weapon's set-up at creation and at each selection, and the small questions about the
// player's state that every part of the weapon asks.
#include <algorithm>

#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ShapeRenderer.h"
#include "platform/kit/AimState.h"
#include "platform/kit/AmmoDisplay.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerCamera.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"

namespace game {

using engine::Vec3;

// The main camera, the player and the weapon holder; false (logged once) when the rig lacks one of
// the parts every weapon needs.
bool WeaponBehavior::linkKit() {
  // The links form a chain: the main camera gives the camera control, that gives the player and
  // the weapon holder, and those give everything else. A link that is missing early leaves the
  // later lookups null instead of failing, so the test at the end can report it.
  myTransform = &object();
  engine::Camera* cam = engine::Camera::main(engine());
  mainCamTransform = cam ? &cam->object() : nullptr;
  cameraControlComponent = cam ? cam->get<kit::PlayerCamera>() : nullptr;
  if (cameraControlComponent) {
    playerObj = cameraControlComponent->playerObj;
    weaponObj = cameraControlComponent->weaponObj;
    thirdPersonComponent = cameraControlComponent->thirdPerson;
  }
  CameraAnimatorComponent = cam ? cam->get<engine::Animator>() : nullptr;
  WeaponAnimatorComponent = weaponMesh ? weaponMesh->get<engine::Animator>() : nullptr;
  playerControllerComponent = playerObj ? playerObj->get<kit::PlayerController>() : nullptr;
  if (kit::PlayerController* pc = playerControllerComponent.get()) {
    // This call comes before the fields below are copied, because the weapon keeps its own
    // pointers and would not see parts filled in afterwards.
    pc->resolveParts();
    aimComponent = pc->aimState;
    inputComponent = pc->input;
    mouseLookComponent = pc->mouseLook;
    impactEffectsComponent = pc->impactEffects;
    weaponPivotComponent = pc->weaponMount;
    if (aimComponent) viewAnimComponent = aimComponent->animOffsets;
  }
  walkerComponent = playerObj ? playerObj->get<kit::PlayerWalker>() : nullptr;
  inventoryComponent = weaponObj ? weaponObj->get<kit::WeaponInventory>() : nullptr;
  // The inventory on the weapon holder wins; the controller's reference is used only when the
  // holder has none.
  if (!inventoryComponent && playerControllerComponent)
    inventoryComponent = playerControllerComponent->inventory;
  capsule = playerObj ? playerObj->get<engine::CapsuleCollider>() : nullptr;
  linkDisplays();
  linkAudio();

  // The chain stops at the first absent part, so the log names one part even when several are
  // missing. Aim state, input, mouse look and capsule are not required here, which is why the code
  // that uses them tests for null.
  const char* missing = !cameraControlComponent              ? "the camera control on the main camera"
                        : !playerControllerComponent         ? "the player controller"
                        : !inventoryComponent                ? "the weapon inventory"
                        : !walkerComponent                   ? "the player walker"
                        : !weaponMesh                        ? "weaponMesh"
                        : !ammoDisplay || !ammoDisplayShadow ? "the two ammunition displays"
                        : aSources.size() < 3                ? "three audio sources on the weapon holder"
                                                             : nullptr;
  if (missing && !warned_) {
    warned_ = true;
    engine().log().info("WeaponBehavior on '" + object().name + "': set-up stopped, no " + missing);
  }
  return missing == nullptr;
}

// Both displays are reached through the player controller, so this must run after linkKit has
// found it. Without a controller both become null and linkKit reports failure.
void WeaponBehavior::linkDisplays() {
  kit::PlayerController* pc = playerControllerComponent.get();
  ammoDisplay = pc && pc->ammoDisplayObj ? pc->ammoDisplayObj->get<kit::AmmoDisplay>() : nullptr;
  ammoDisplayShadow =
      pc && pc->ammoDisplayShadowObj ? pc->ammoDisplayShadowObj->get<kit::AmmoDisplay>() : nullptr;
}

void WeaponBehavior::linkAudio() {
  // The list is rebuilt on each link, because the roles below go by index and leftover entries
  // would shift them.
  aSources.clear();
  if (weaponObj)
    for (engine::AudioSource* s : weaponObj->getAll<engine::AudioSource>()) aSources.emplace_back(s);
  // Roles are handed out only when all three sources exist: 0 fires, 1 plays the other sounds and
  // 2 is the second automatic-fire source. With fewer, linkKit sees the same count and returns
  // false.
  if (aSources.size() < 3) return;
  otherfx = aSources[1];
  firefx = aSources[0];
  firefx->clip = fireSnd;
  // Source 0 has two roles, so a change to firefx also changes autoFireAsource1.
  autoFireAsource1 = aSources[0];
  autoFireAsource2 = aSources[2];
}

void WeaponBehavior::onCreate() {
  // Everything below dereferences the mesh and the inventory without a test, which holds only
  // because linkKit has returned true.
  kitReady_ = linkKit();
  if (!kitReady_) return;
  AnimatorComponent = get<engine::Animator>();
  weaponMeshInitalPos = weaponMesh->transform.localPosition();
  initialWeaponMeshScale = weaponMesh->transform.localScale();
  shadeColor = inventoryComponent->shadeColor;
  sunLightObj = inventoryComponent->sunLightObj;

  std::vector<engine::ShapeRenderer*> renderers;
  weaponMesh->getAllInChildren(renderers);
  meshRenderers.clear();
  materialList.clear();
  for (engine::ShapeRenderer* r : renderers) {
    // Renderers that are disabled at creation go into neither list.
    if (!r->enabled()) continue;
    meshRenderers.emplace_back(r);
    // The excluded renderer stays in meshRenderers but gives no materials, so work done through
    // materialList passes it by.
    if (r == ignoreMeshShading.get()) continue;
    // A material is stored as its renderer plus an index, not as a pointer into the renderer's
    // material array.
    for (std::size_t i = 0; i < r->materials.size(); ++i) materialList.push_back({r, i});
  }

  if (!shotOrigin && muzzleFlash) muzzleFlash->transform.setLocalEulerAngles({0, 0, 0});
  if (muzzleFlash) FPmuzzleRenderer = muzzleFlash->get<engine::ShapeRenderer>();
  if (muzzleLightObj) muzzleLightComponent = muzzleLightObj->get<engine::Light>();
  if (muzzleSmokeParticles) muzzleSmokeComponent = muzzleSmokeParticles->get<engine::ShapeRenderer>();

  // An unarmed weapon keeps its links and mesh data but gets none of the ammunition, flash or
  // spread values below.
  if (unarmed) return;
  // A non-zero swing delay marks a melee weapon here: its magazine is simply filled and the muzzle
  // flash set-up is skipped.
  if (meleeSwingDelay != 0) {
    bulletsLeft = bulletsPerClip;
  } else {
    if (muzzleFlash) {
      if (FPmuzzleRenderer) {
        FPmuzzleRenderer->setEnabled(false);
        muzzleFlashColor = FPmuzzleRenderer->material().getColor("_TintColor");
      }
      if (TPmuzzleRenderer) TPmuzzleRenderer->setEnabled(false);
      // Barrels are numbered from 1, so the loop runs up to and including the size.
      for (std::size_t barrel = 1; barrel <= barrelFlashes.size(); ++barrel)
        if (engine::ShapeRenderer* r = barrelRenderer(barrel)) r->setEnabled(false);
      if (muzzleLightComponent) muzzleLightComponent->setEnabled(false);
    }
    // std::clamp needs its upper bound to be no lower than its lower one. The inner max ensures
    // that: a clip size of -1 gives the range 0 to 0.
    bulletsLeft = std::clamp(bulletsLeft, 0, std::max(0, bulletsPerClip));
  }
  muzzleFlashReduction = projectileCount > 1 ? 2.0f : semiAuto ? 3.5f : 6.5f;
  // Bit 18 (0x40000) is removed from the bullet mask. hitScanPellet uses this mask for its second
  // cast, which starts on the water surface, so that cast ignores colliders on that layer.
  liquidMask.bits = bulletMask.bits & ~0x40000u;
  // CheckForReload compares the time since this value with fireRate. Starting at -1 means that at
  // time 0 a full second already seems to have passed since the last shot.
  shootStartTime = -1;
  shotSpreadAmt = shotSpread;
  gunAngles = gunAnglesTarget;
  initialRollAngle = weaponMesh->transform.localEulerAngles().z;
  transform().setLocalEulerAngles(gunAngles);
  initialSilentShots = silentShots;
  ammo = std::clamp(ammo, 0, std::max(0, maxAmmo));
  // A reload step never asks for more than a full magazine. A result of 0 is allowed, and Reload
  // ends its chain of steps on it.
  bulletsToReload = std::clamp(bulletsToReload, 0, std::max(0, bulletsPerClip));
  recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
}

void WeaponBehavior::InitializeWeapon() {
  // The links are made afresh at each selection, so the weapon does not rely on what onCreate
  // found.
  kitReady_ = linkKit();
  if (!kitReady_) return;
  firefx->spatialBlend = 0;
  firefx->panStereo = 0;
  firefx->velocityUpdateMode = engine::VelocityUpdateMode::Auto;
  // linkAudio gives the fire sound to source 0 only, so the second automatic-fire source gets it
  // here.
  autoFireAsource2->clip = fireSnd;
  firingPauseMinimumTime = fireRate;
  // This stops otherfx, so it has to come before the ready sound further down. No Neutral trigger
  // is sent, which leaves the animator free for the Ready one.
  CancelWeaponPull(false);
  muzzActive = true;
  if (playerControllerComponent->canvas) playerControllerComponent->canvas->setActive(true);
  if (spent()) walkerComponent->hideWeapon = true;
  if (useLight) {
    if (lightConeMesh) lightConeMesh->setEnabled(lightOn);
    if (spot) spot->setEnabled(lightOn);
    if (point) point->setEnabled(lightOn);
  }
  // A weapon with an empty reserve can still be drawn if it uses a magazine or is a melee weapon.
  bool canBeReady = !unarmed && (ammo > 0 || doReload || meleeSwingDelay > 0);
  // The draw itself, with its timer, sound and animation, happens only during a switch and more
  // than two seconds into the level. Otherwise the links and settings above are all that changes.
  if (!canBeReady || clock().timeSinceLevelLoad() <= 2 || !switching()) return;
  // Both steps are needed: stopping the routine prevents a late refill, and clearing the flag
  // matters because the stopped routine can no longer do it.
  stopRoutine("Reload");
  setReloading(false);
  startTime = now();
  gunAngles = gunAnglesTarget;
  transform().setLocalEulerAngles(gunAngles);
  // The flag serves for one draw. Coming back from an offhand throw scales the ready time and
  // skips both the ready sound and the animation.
  if (isOffhandThrow) {
    isOffhandThrow = false;
    readyTimeAmt = readyTime * offhandThrowReadyMod;
    return;
  }
  readyTimeAmt = readyTime;
  playOther(readySnd);
  if (!inventoryComponent->offhandThrow) trigger(WeaponAnimatorComponent.get(), "Ready");
}

void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
  fireOnReleaseState = false;
  releaseAnimState = false;
  pullAnimState = false;
  fireHoldTimer = 0;
  // launch scales force and fuse by this value, so a cancelled pull must not leave any of it for
  // the next shot.
  fireHoldMult = 0;
  if (otherfx) otherfx->stop();
  if (neutralAnim && weaponNumber != 0) trigger(WeaponAnimatorComponent.get(), "Neutral");
}

// ---- The player's state, as the weapon's parts ask about it ----

bool WeaponBehavior::thirdPerson() const {
  // These queries answer false when their component is absent, so callers need no null test of
  // their own.
  return cameraControlComponent && cameraControlComponent->thirdPersonActive;
}
bool WeaponBehavior::cameraRotating() const {
  return cameraControlComponent && cameraControlComponent->rotating;
}
bool WeaponBehavior::reloading() const { return aimComponent && aimComponent->reloading; }
// The reload state lives on the aim state, not on the weapon. Without an aim state the write is
// dropped and reloading() keeps answering false.
void WeaponBehavior::setReloading(bool on) {
  if (aimComponent) aimComponent->reloading = on;
}
bool WeaponBehavior::switching() const { return inventoryComponent && inventoryComponent->switching; }
bool WeaponBehavior::zoomed() const { return playerControllerComponent && playerControllerComponent->zoomed; }
bool WeaponBehavior::isGrenadeWeapon() const {
  return inventoryComponent && weaponNumber == inventoryComponent->grenadeWeapon;
}
// The flag is a pointer to a member of InputState, so one null-checked function serves every
// boolean input, as in input(&kit::InputState::fireHold).
bool WeaponBehavior::input(bool kit::InputState::*flag) const {
  return inputComponent && (*inputComponent).*flag;
}
// Null means there is no main camera. Routines must ask again after each wait and not keep the
// pointer across it.
engine::Transform* WeaponBehavior::camera() const {
  return mainCamTransform ? &mainCamTransform->transform : nullptr;
}

void WeaponBehavior::trigger(engine::Animator* animator, const char* name) const {
  if (animator) animator->setTrigger(name);
}

void WeaponBehavior::cameraAnim(float speed, const char* name) const {
  if (!CameraAnimatorComponent) return;
  // The speed belongs to the whole animator and stays until the next call, so each caller passes
  // the speed it wants.
  CameraAnimatorComponent->speed = speed;
  CameraAnimatorComponent->setTrigger(name);
}

void WeaponBehavior::playOther(const engine::AudioClipRef& clip) const {
  if (otherfx && clip) otherfx->playOneShot(clip, 1.0f);
}

double WeaponBehavior::audioClock() const {
  const engine::AudioSystem* audio = engine::AudioSystem::of(engine());
  // Without an audio system the clock stands at 0, so times taken from it do not advance.
  return audio ? audio->dspTime() : 0.0;
}

}  // namespace game
