// What the kit asks of a weapon the player carries. The game's weapon behaviour implements it; the
// inventory, the walker, the aiming state and the NPC brains reach the weapon only through here.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/audio/AudioClip.h"

namespace kit {

// What a weapon configures of the kit's own work: where the aiming state holds it, how it sways and
// bobs, the views and look speed while aiming, blocking, the dead zone and the crosshair, how the
// pivot raises it, and how the third-person body carries it; and the little of what it is doing
// now that those parts show.
struct WeaponHandling {
  engine::Vec3 hipPosition{-0.02f, 0.0127f, 0};  // offset of the weapon while not aiming
  engine::Vec3 aimPosition{-0.07f, 0.032f, 0};   // while aiming: the sights at the eye
  engine::Vec3 backstabPosition{-0.07f, 0.032f, 0};
  engine::Vec3 sprintPosition{0.075f, 0.0075f, 0};
  float walkY = -0.008f, crouchX = -0.005f, crouchY = -0.005f, crouchWalkY = -0.01f;
  float swayUnzoomed = 1, swayZoomed = 1;
  // Sideways lean per unit of sideways movement: not aiming, aiming, sprinting.
  float strafeSideUnzoom = 0.5f, strafeSideZoom = 0.2f, strafeSideSprint = 0.2f;
  float idleSway = 1, zoomIdleSway = 1, swimIdleSway = 1;
  // Bob scales per stance: x the pitch, z the roll of the walking bob.
  engine::Vec3 walkBob{1, 1, 1}, sprintBob{1, 1, 1}, zoomBob{1, 1, 1}, crouchBob{1, 1, 1}, proneBob{1, 1, 1};
  // The same for the bob of the weapon's place: x sideways, y up and down, z back and forth.
  engine::Vec3 walkBobPos{1, 1, 1}, sprintBobPos{1, 1, 1}, zoomBobPos{1, 1, 1}, crouchBobPos{1, 1, 1},
      proneBobPos{1, 1, 1};
  float zoomSensitivity = 0.3f;  // look speed factor while aiming
  float zoomFOVTp = 0, zoomFOVDz = 53;
  bool canJumpZoom = false;
  bool fpZoomForTp = false;  // aiming in the third-person view goes to the first-person view
  // Blocking: the aim input blocks instead of aiming.
  bool zoomIsBlock = false, onlyBlockMelee = false, hitCancelsBlock = true;
  bool shootFromBlock = false;  // firing keeps the block up; else the block drops while fire is held
  engine::AudioClipRef blockSound;  // played when a block stops damage
  bool slomoBackstab = true;    // a backstab that lands slows time for a moment
  float blockDefenseAmt = 0.5f, blockCoverage = 0.45f;
  // Dead-zone aiming: how far, in degrees, the weapon turns before the view follows.
  float verticalDZUpper = 31, verticalDZLower = 12, horizontalDZ = 48;
  bool showAimingCrosshair = true, showZoomedCrosshair = false;
  bool melee = false;  // a melee weapon (backstabs)
  bool vertical = false;  // held upright: the pivot raises it from below instead of swinging it in
  // The ready pose after a sprint or a climb: when the weapon came back to it and how long it holds
  // its fire there; the pivot brings the weapon up over that time.
  float recoveryTime = 0, recoveryTimeAmt = 0;

  // The third-person body: the animation set (6 a bow, 7 a thrown weapon), a pump after each shot,
  // an offhand strike that is a bash, and how long each swing takes to the left and to the right.
  int tpAnimType = 0;
  bool tpShotgunPump = false, tpOffhandBash = false;
  float tpSwingTimeL = 0.14f, tpSwingTimeR = 0.25f;
  // What it is doing now: fired a moment ago, drawing or winding up (since `pullStart`), the side
  // its next swing goes to (true: right), an offhand strike under way.
  bool shooting = false, pulling = false, swingRight = false, striking = false;
  float pullStart = 0;
  float pullBack = 0;            // metres a draw under way brings the weapon back (its share of a full one)
  bool closingReload = false;    // the closing step of a bullet-by-bullet reload plays: no aiming
  // Coming up after a selection: the ready wait in force and what is left of it (no aiming, and the
  // view rises with the weapon); seconds since a draw or a wind-up was last let go.
  float readyTime = 0, readyLeft = 0;
  float sinceRelease = 0;
};

// Where a shot without spread would go: from `origin` along the unit `direction`.
struct AimLine {
  engine::Vec3 origin, direction;
};

class CarriedWeapon : public engine::Component {
 public:
  // The inventory calls this each time the weapon becomes the current one.
  virtual void InitializeWeapon() = 0;
  // Drops a bow draw or a wound-up throw; `neutralAnim` returns the model to its neutral pose.
  virtual void CancelWeaponPull(bool neutralAnim) = 0;
  // A reload asked for during a sprint; true when one was started (the walker then ends the sprint).
  virtual bool CheckForReload() = 0;

  virtual bool carried() const = 0;  // the player has picked it up
  virtual void pickUp() = 0;         // from now on it is carried
  virtual bool inCycle() const = 0;  // weapon cycling stops at it
  virtual bool spent() const = 0;    // a thrown weapon with nothing left to throw
  virtual bool aimable() const = 0;  // the aim input aims it
  virtual float aimFieldOfView() const = 0;
  virtual WeaponHandling handling() const = 0;
  // How far off its aim line the next shot may land, as the tangent of the largest angle; the
  // crosshair opens by it.
  virtual float spread() const { return 0; }
  virtual bool noisyShot() const = 0;  // it fired a moment ago, loud enough for NPCs to hear
  // The crosshair is drawn on this line and the player's look ray follows it.
  virtual AimLine aimLine() const = 0;
  // The next selection follows an offhand throw: the weapon comes up faster and quietly.
  virtual void returnFromOffhandThrow() = 0;
  // What the third-person body allows: firing at all, and the muzzle effects (held back while off).
  virtual void setBodyLimits(bool disableFiring, bool effectsShown) = 0;
};

}  // namespace kit
