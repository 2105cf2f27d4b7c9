// From the player's fire, melee and pull inputs to shots: pull and release, the offhand strike,
// the fire modes, and Fire with its gates and its two clocks.
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/kit/InputState.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"

namespace game {

using kit::InputState;

namespace {

// Each frame onUpdate runs PullAndRelease, OffhandStrike and FireInput in that order, and the
// shots and strikes they ask for meet in Fire. PullAndRelease turns a held and released button
// into doReleaseFire, which FireInput can spend in the same frame; a strike sets meleeActive and
// calls Fire itself. Fire is a chain of early returns, and only a call that passes them all moves
// the schedule on and starts the FireOneShot routine. The schedule is the pair lastFireTime and
// nextFireTime, kept on either the audio clock or the frame clock.
constexpr float kPacingShare = 0.8f;      // of fireRate since the last shot before another
constexpr float kAudioClockBelow = 0.3f;  // faster weapons are timed by the audio clock
constexpr float kShootingFor = 0.2f;
constexpr float kLowestStrikePitch = -70;

}  // namespace

void WeaponBehavior::beginPull() {
  trigger(WeaponAnimatorComponent.get(), "Pull");
  if (tpWeaponAnimType == 6 && PlayerModelAnim) {
    PlayerModelAnim->setTrigger("BowPull");
    if (tpBowAnim && tpBowAnim->isActiveAndEnabled() && !walkerComponent->prone)
      tpBowAnim->setTrigger("BowPull");
  }
  if (doCamPullAnim1) cameraAnim(CamPullAnim1speed, "CamMeleeSwingRight");
  if (doCamPullAnim2) cameraAnim(CamPullAnim2speed, "CamSwitch");
  playOther(pullSnd);
  fireOnReleaseState = true;
  doReleaseFire = false;
  // releaseAnimState outlives pullAnimState: it stays up until the launch, so PullAndRelease
  // cannot begin a new pull while the last one is still on its way out.
  pullAnimState = releaseAnimState = true;
  pullTimer = now();
}

void WeaponBehavior::release() {
  pullAnimState = false;
  // Starts the delay to the launch; PullAndRelease compares it with releaseTime. It is stamped
  // during a reload too, where the animations are skipped but the pull must still wind down.
  releaseTimer = now();
  if (!(doReload && reloading())) {
    trigger(WeaponAnimatorComponent.get(), "Fire");
    if (tpWeaponAnimType == 7) trigger(PlayerModelAnim.get(), "Throw");
    if (tpBowAnim && tpBowAnim->isActiveAndEnabled()) tpBowAnim->setTrigger("Release");
    if (doCamReleaseAnim1) cameraAnim(CamReleaseAnim1speed, "CamMeleeSwingRight");
    if (doCamReleaseAnim2) cameraAnim(CamReleaseAnim2speed, "CamSwitch");
  }
  fireOnReleaseState = false;
}

// Holding fire draws the bow or winds up the throw; letting go releases it, and the launch follows
// releaseTime later.
void WeaponBehavior::PullAndRelease() {
  kit::WeaponInventory& inventory = *inventoryComponent;
  const kit::PlayerWalker& walker = *walkerComponent;
  if (!fireOnRelease || ammo < 1 || meleeActive || cameraRotating() || inventory.displayingGrenade ||
      walker.holdingObject || walker.hideWeapon || hideAnimState)
    return;
  float t = now();
  bool grenade = isGrenadeWeapon();
  bool held =
      (input(&InputState::fireHold) && !inventory.offhandThrow) || (grenade && inventory.pullGrenadeState);
  if (held && t - shootStartTime > fireRate && t - releaseTimer > releaseTime) {
    // The charge grows with the time held, and the test comes before the addition, so the last
    // step may pass the limit slightly: with maxHoldTime 1, a timer of 0.99 and a frame of 0.02
    // give fireHoldMult 1.01.
    if (fireHoldTimer < maxHoldTime) {
      fireHoldTimer += clock().deltaTime;
      fireHoldMult = fireHoldTimer / maxHoldTime;
    }
    if (!pullAnimState && !releaseAnimState) beginPull();
    // Letting go of the grenade key ends the hold here, so from the next frame the release branch
    // can run.
    if (inventory.pullGrenadeState && grenade && !input(&InputState::grenadeHold))
      inventory.pullGrenadeState = false;
  } else if (fireOnReleaseState && t - pullTimer > pullTime && ready()) {
    // A short tap still gets its full draw: pulled at 10.0 with pullTime 0.5, the release waits
    // until after 10.5 even if the button went up at 10.1.
    release();
  }
  if (!fireOnReleaseState && t - releaseTimer > releaseTime && releaseAnimState) {
    // During a reload the pull ends without a shot, yet releaseAnimState is still cleared below so
    // that the next pull can begin.
    if (!(doReload && reloading())) {
      doReleaseFire = true;
      otherfx->stop();
    }
    releaseAnimState = false;
    if (inventory.offhandThrow && grenade) inventory.grenadeThrownState = true;
  }
}

void WeaponBehavior::OffhandStrike() {
  float t = now();
  // The strike expires before any of the returns below, so it also ends while an object is held or
  // the weapon is hidden.
  if (t - lastMeleeTime > meleeAttackTime) meleeActive = false;
  const kit::PlayerWalker& walker = *walkerComponent;
  if (walker.holdingObject || walker.hideWeapon || cameraRotating()) return;
  float pitch = mouseLookComponent ? mouseLookComponent->pitch : 0.0f;
  if (pitch <= kLowestStrikePitch && !allowDownwardMelee) return;
  // With magazine and reserve both empty, a press of fire counts as a strike.
  bool outOfBullets = meleeIfNoAmmo && !isMelee() && ammo == 0 && bulletsLeft == 0;
  bool asked = input(&InputState::meleePress) || (outOfBullets && input(&InputState::firePress));
  if (!asked || meleeActive || t - shootStartTime <= fireRate || t - lastMeleeTime <= meleeAttackTime ||
      inventoryComponent->offhandThrow || fireHoldTimer != 0 || !ready() || (walker.prone && walker.moving) ||
      burstState)
    return;
  // This must be set before Fire is called, since Fire skips its ammunition, water, reload and
  // recovery gates for a strike.
  meleeActive = true;
  // Zeroed clocks keep the last shot's schedule from holding the strike back in Fire.
  nextFireTime = lastFireTime = 0;
  lastMeleeTime = t;
  stopRoutine("Reload");
  setReloading(false);
  otherfx->clip = {};
  Fire();
}

void WeaponBehavior::FireInput() {
  bool fireHeld = input(&InputState::fireHold);
  // A weapon that fires on release ignores the held button here and waits for doReleaseFire.
  bool wanted =
      (fireHeld && !fireOnRelease && !meleeActive) || (fireOnRelease && doReleaseFire && !waterFireState);
  if (!wanted) {
    burstHold = false;
    semiState = false;
  } else if (semiAuto) {
    if (!semiState) {
      // semiState goes up after the call because Fire refuses a semi-automatic shot once it is
      // set. It goes up even when Fire refused, so one press makes one attempt.
      Fire();
      semiState = true;
    }
  } else if (burstFire) {
    if (!burstState && !burstHold) {
      burstState = true;
      // burstHold keeps a button that is still down from starting another burst; it falls when
      // fire is no longer wanted.
      if (burstShotsFired < burstShots) burstHold = true;
    }
  } else {
    Fire();
  }
  // A burst runs to its end once begun.
  if (burstState && burstFire) {
    if (canShoot && !reloading() && !switching() && ready()) {
      // Called every frame of the burst; Fire's own clocks space the shots.
      if (burstShotsFired < burstShots) Fire();
      if (burstShotsFired >= burstShots) {
        burstShotsFired = 0;
        burstState = false;
      }
    } else {
      burstShotsFired = 0;
      burstState = false;
      Fire();
    }
  }
  if (now() - shootStartTime > kShootingFor) shooting = false;
}

void WeaponBehavior::Fire() {
  if (!kitReady_) return;
  const kit::PlayerWalker& walker = *walkerComponent;
  float t = now();
  if (!meleeActive) {
    if ((doReload && bulletsLeft <= 0) || (!doReload && ammo <= 0)) return;
    if (semiAuto && semiState) return;
  }
  if (cameraRotating() || (disableFiring && thirdPerson())) return;
  if (walker.holdingBreath && !meleeActive && !(fireableUnderwater && !walker.lowerGunForSwim)) {
    if (cantFireState) {
      playOther(noammoSnd);
      waterFireState = true;
      cantFireState = false;
    }
    return;
  }
  // A magazine reload is never cut short by firing; a bullet-by-bullet one is, once enough is in.
  if (!meleeActive && (doReload || ammo <= 0) && (bulletByBullet() || reloading())) {
    // Between rounds a loaded weapon may fire at once. During the reload it needs twice
    // bulletsToReload in the magazine, so 2 rounds when they go in singly, and reloadTime past
    // reloadEndTime.
    bool pass = bulletByBullet() &&
                (!reloading() ? bulletsLeft > 0
                              : bulletsLeft >= 2 * bulletsToReload && t - reloadEndTime > reloadTime);
    if (!pass) return;
  }
  if (!((canShoot && !switching()) || doReleaseFire || meleeActive)) return;
  // recoveryTime is stamped by updatePose when the weapon comes back up from its lowered pose.
  if (!(t - recoveryTime > recoveryTimeAmt || thirdPerson() || doReleaseFire || meleeActive)) return;
  if (!ready()) return;

  // Fast weapons count in audio-clock time while the audio clock runs; else in frame time.
  double audio = audioClock();
  if (audio != oldTime && fireRate < kAudioClockBelow) {
    audioDisabled = false;
    time = audio;
  } else {
    time = clock().time;
    if (!audioDisabled) {
      // Times from the audio clock mean nothing on the frame clock, so the schedule is cleared
      // once on the change; audioDisabled keeps later calls from clearing it again.
      lastFireTime = nextFireTime = 0;
      audioDisabled = true;
    }
  }
  if (time < lastFireTime + kPacingShare * fireRate) return;
  // After a pause the schedule starts again from now instead of catching up.
  if (time > lastFireTime + firingPauseMinimumTime) nextFireTime = time;
  if (clock().timeScale < 1 && clock().time < shootStartTime + fireRate) return;
  // A shot is accepted up to schedulingTime early so its sound can be booked for the exact moment.
  // With lastFireTime 10.00, fireRate 0.1 and schedulingTime 0.05, this test opens after 10.05,
  // but the pacing test above holds until 10.08.
  if (!(time > nextFireTime - schedulingTime)) return;

  firePitch = engine().random().range(0.96f, 1.0f);
  if (meleeActive) {
    if (meleeSnd) firefx->playOneShot(meleeSnd, fireVol);
    silentShots = true;
  } else {
    if (clock().timeScale != 1) {
      if (fireSnd) firefx->playOneShot(fireSnd, fireVol);
    } else {
      // Needs nextFireTime before it is moved on below, as that is when this shot is due.
      PlayerAltAutoFireSources(nextFireTime);
    }
    silentShots = initialSilentShots;
  }
  // The planned time is kept rather than the current one, so frame jitter does not add up over a
  // run of shots.
  lastFireTime = nextFireTime;
  nextFireTime += fireRate;
  if (bulletByBullet()) {
    reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
    bulletsReloaded = 0;
  }
  stopRoutine("FireOneShot");
  startRoutine("FireOneShot", FireOneShot());
  stopRoutine("Reload");
  setReloading(false);
  otherfx->clip = {};
  if (!isMelee() && !meleeActive) {
    ++bulletsJustFired;
    startRoutine("MuzzFlash", MuzzFlash());
    if (spawnShell) startRoutine("SpawnShell", SpawnShell());
  }
  if (!walker.holdingObject) {
    shootStartTime = t;
    shooting = true;
    // Spends the release, so one pull gives one shot.
    doReleaseFire = false;
  }
}

// Consecutive shot sounds alternate between two sources, so each rings out under the next.
void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
  if (!firefx || !autoFireAsource1 || !autoFireAsource2) return;
  firefx->clip = fireSnd;
  autoFireAsource2->clip = fireSnd;
  engine::AudioSource& source = curAutofireAsource ? *autoFireAsource1 : *autoFireAsource2;
  source.volume = fireVol;
  if (source.clip) source.playScheduled(playTime);
  curAutofireAsource = !curAutofireAsource;
}

}  // namespace game
