// The weapon's configuration that the kit reads: holding, sway, bob, aiming views, blocking, the
// dead zone, the crosshair, the pivot's raise and the third-person body, gathered from the weapon's
// own fields, with the few of its running states those parts show.
#include "game/weapon/WeaponBehavior.h"

#include <algorithm>

namespace game {

// Builds a new WeaponHandling on each call by copying the weapon's fields and changes nothing in
// the weapon. The larger part is fixed tuning; the end holds running state such as the pull, the
// strike and the reload. Those values, and the ones worked out from now(), are true only for the
// moment of the call, so a reader that follows the weapon must ask again.
kit::WeaponHandling WeaponBehavior::handling() const {
  kit::WeaponHandling h;
  h.hipPosition = {unzoomXPosition, unzoomYPosition, unzoomZPosition};
  h.aimPosition = {zoomXPosition, zoomYPosition, zoomZPosition};
  h.backstabPosition = {backstabXPosition, backstabYPosition, backstabZPosition};
  h.sprintPosition = {sprintXPosition, sprintYPosition, sprintZPosition};
  h.walkY = walkYPosition;
  h.crouchX = crouchXPosition;
  h.crouchY = crouchYPosition;
  h.crouchWalkY = crouchWalkYPosition;
  h.swayUnzoomed = swayAmountUnzoomed;
  h.swayZoomed = swayAmountZoomed;
  h.strafeSideUnzoom = strafeSideUnzoom;
  h.strafeSideZoom = strafeSideZoom;
  h.strafeSideSprint = strafeSideSprint;
  h.idleSway = idleSwayAmt;
  h.zoomIdleSway = zoomIdleSwayAmt;
  h.swimIdleSway = swimIdleSwayAmt;
  h.walkBob = walkBobAngles;
  h.sprintBob = sprintBobAngles;
  h.zoomBob = zoomBobAngles;
  h.crouchBob = crouchBobAngles;
  h.proneBob = proneBobAngles;
  h.walkBobPos = walkBobPosition;
  h.sprintBobPos = sprintBobPosition;
  h.zoomBobPos = zoomBobPosition;
  h.crouchBobPos = crouchBobPosition;
  h.proneBobPos = proneBobPosition;
  h.zoomSensitivity = zoomSensitivity;
  h.zoomFOVTp = zoomFOVTp;
  h.zoomFOVDz = zoomFOVDz;
  h.canJumpZoom = canJumpZoom;
  h.fpZoomForTp = fpZoomForTp;
  h.zoomIsBlock = zoomIsBlock;
  h.onlyBlockMelee = onlyBlockMelee;
  h.hitCancelsBlock = hitCancelsBlock;
  h.shootFromBlock = shootFromBlock;
  h.blockSound = blockSound;
  h.slomoBackstab = slomoBackstab;
  h.blockDefenseAmt = blockDefenseAmt;
  h.blockCoverage = blockCoverage;
  h.verticalDZUpper = verticalDZUpper;
  h.verticalDZLower = verticalDZLower;
  h.horizontalDZ = horizontalDZ;
  h.showAimingCrosshair = showAimingCrosshair;
  h.showZoomedCrosshair = showZoomedCrosshair;
  // No flag is copied here: a swing delay above zero is what marks a melee weapon.
  h.melee = meleeSwingDelay > 0;
  h.vertical = verticalWeapon;
  h.recoveryTime = recoveryTime;
  h.recoveryTimeAmt = recoveryTimeAmt;
  h.tpAnimType = tpWeaponAnimType;
  h.tpShotgunPump = tpUseShotgunAnims;
  h.tpOffhandBash = tpOffhandMeleeIsBash;
  h.tpSwingTimeL = tpSwingTimeL;
  h.tpSwingTimeR = tpSwingTimeR;
  h.shooting = shooting;
  h.pulling = pullAnimState;
  h.pullStart = pullTimer;
  h.swingRight = swingSide;
  h.striking = meleeActive;
  // The pull-back counts only between beginPull and release. With pullBackAmt 0.2 and half the
  // charge it is 0.1, and it drops to 0 on release even if fireHoldMult is still set.
  h.pullBack = fireOnReleaseState ? pullBackAmt * fireHoldMult : 0;
  // The same window as lastReload in onUpdate, worked out afresh because that field is updated
  // only while time runs.
  h.closingReload = now() < reloadLastStartTime + reloadLastTime;
  h.readyTime = readyTimeAmt;
  // Counts down and stops at zero: started at 10.0 with readyTimeAmt 0.5, at 10.2 there is 0.3
  // left.
  h.readyLeft = std::max(0.0f, startTime + readyTimeAmt - now());
  h.sinceRelease = now() - releaseTimer;
  return h;
}

}  // namespace game
