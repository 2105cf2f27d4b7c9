// Reloading: the magazine refilled in one go, or bullet by bullet as a chain of steps, the reload
// asked for during a sprint, and a reload cut short by the player's body.
#include <cmath>

#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"

namespace game {

// Bullets move from the reserve into the magazine until it is full or the reserve is empty.
void WeaponBehavior::creditMagazine() {
  bulletsNeeded = bulletsPerClip - bulletsLeft;
  if (ammo < bulletsNeeded) {
    bulletsLeft += ammo;
    ammo = 0;
  } else {
    ammo -= bulletsNeeded;
    bulletsLeft = bulletsPerClip;
  }
}

engine::Routine WeaponBehavior::Reload() {
  if (!isSniperMode)
    if (engine::SceneObject* controller = engine().find("GameController"))
      engine().registry().send(*controller, "ShowLowAmmo");
  if (!kitReady_ || meleeActive || walkerComponent->hideWeapon || clock().timeSinceLevelLoad() <= 2)
    co_return;
  const kit::PlayerWalker& walker = *walkerComponent;
  bool hardSprint = walker.sprintActive && (std::fabs(horizontal) > 0.75f || std::fabs(vertical) > 0.75f);
  if (hardSprint && !walker.cancelSprint && !walker.sprintReload) co_return;
  if (ammo < 1) co_return;
  playerControllerComponent->zoomed = false;
  if (!bulletByBullet()) {
    otherfx->volume = 1;
    otherfx->clip = reloadSnd;
    otherfx->play();
    bool rifle = weaponNumber >= 5 && weaponNumber <= 7;
    cameraAnim(1, PistolSprintAnim ? "CamReloadPistol" : rifle ? "CamReloadAK47" : "CamReloadMP5");
    trigger(WeaponAnimatorComponent.get(), "Reload");
  }
  setReloading(true);
  reloadStartTime = now();
  burstState = false;
  burstShotsFired = 0;
  // The first bullet of a bullet-by-bullet reload goes in at once.
  if (!bulletByBullet() || bulletsReloaded > 0) co_await engine::seconds(reloadTime);
  if (!otherfx) co_return;  // the rig went away during the wait

  if (!bulletByBullet()) {
    setReloading(false);
    creditMagazine();
    co_return;
  }
  bulletsNeeded = bulletsPerClip - bulletsLeft;
  int load = std::min(bulletsNeeded, bulletsToReload);
  if (ammo < load) {
    bulletsLeft += ammo;
    ammo = 0;
  } else {
    ammo -= load;
    bulletsLeft += load;
    bulletsReloaded += bulletsToReload;
  }
  if (bulletsNeeded <= 0) {
    setReloading(false);
    bulletsReloaded = 0;
    co_return;
  }
  // A step that loads nothing would start the next one at once, forever.
  if (bulletsToReload <= 0) {
    setReloading(false);
    co_return;
  }
  bool more = bulletsToReload < bulletsNeeded && ammo > 0;
  startRoutine("Reload", Reload());
  trigger(WeaponAnimatorComponent.get(), "Reload");
  cameraAnim(1, "CamReloadSingle");
  bool prone = walkerComponent && walkerComponent->prone;
  if (more) {
    otherfx->clip = reloadSnd;
    if (!prone) trigger(PlayerModelAnim.get(), "ReloadSingle");
  } else {
    otherfx->clip = reloadLastSnd;
    trigger(WeaponAnimatorComponent.get(), "Neutral");
    if (!prone) {
      trigger(PlayerModelAnim.get(), "ReloadLast");
      if (tpUseShotgunAnims) trigger(tpShotgunAnim.get(), "Pump");
    }
    reloadLastStartTime = now();
    setReloading(false);
  }
  float scale = clock().timeScale;
  otherfx->volume = 1;
  otherfx->pitch = engine().random().range(0.95f * scale, scale);
  if (otherfx->clip) otherfx->playOneShot(otherfx->clip, 1.0f);
  reloadEndTime = now();
}

bool WeaponBehavior::CheckForReload() {
  if (!kitReady_) return false;
  bool fireHeld = inputComponent && inputComponent->fireHold;
  if (reloading() || ammo < 1 || !doReload || bulletsLeft >= bulletsPerClip ||
      now() - shootStartTime <= fireRate || fireHeld)
    return false;
  sprintReloadState = true;
  startRoutine("Reload", Reload());
  return true;
}

// A sprint or a hidden weapon cuts the reload short; a magazine reload far enough along counts.
void WeaponBehavior::interruptReload() {
  if (!reloading()) return;
  setReloading(false);
  stopRoutine("Reload");
  if (bulletByBullet()) {
    reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
    bulletsReloaded = 0;
  }
  cameraAnim(1, "CamIdle");
  if (!bulletByBullet() && now() - reloadStartTime > 0.5f * reloadTime && !sprintReloadState) {
    creditMagazine();
    sprintReloadState = true;
  } else {
    otherfx->clip = {};
    if (!bulletByBullet()) trigger(WeaponAnimatorComponent.get(), "Reload");
  }
}

}  // namespace game
