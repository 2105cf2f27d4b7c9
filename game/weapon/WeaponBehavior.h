// The behaviour of every weapon the player carries, in both kinds of mission: set-up, fire input
// and pacing, the shot with its pellets, projectiles and melee checks, hit resolution, the pose
// the weapon takes with the player's body, reloading, and the shot's feedback.
//
// One class, split over files by concern: WeaponSetup.cpp (creation and selection), WeaponFiring.cpp
// (fire input and Fire), WeaponShot.cpp (the shot routine), WeaponHits.cpp (HitObject),
// WeaponReload.cpp, WeaponFrame.cpp (the frame update and the roll after it), WeaponFeedback.cpp.
//
// The sniper missions' rules (the kill, head-shot, innocent, police and hostage rules of a sniper
// hit; the bullet count and the fleeing innocents of a sniper shot; killAll, headBoolFalse and
// playFireSound) are in WeaponSniper.cpp: they run first in FireOneShot and in HitObject when
// isSniperMode is set.
#pragma once

#include <optional>
#include <vector>

#include "game/weapon/WeaponValues.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/kit/CarriedWeapon.h"

namespace engine {
class Animator;
class AudioSource;
class CapsuleCollider;
class Light;
class ParticleSystem;
class Rigidbody;
class ShapeRenderer;
struct RaycastHit;
}  // namespace engine

namespace kit {
class AimState;
class AmmoDisplay;
class ImpactEffects;
class InputState;
class MouseLook;
class NpcBrain;
class PlayerCamera;
class PlayerController;
class PlayerWalker;
class ThirdPersonCharacter;
class ViewAnimOffsets;
class WeaponInventory;
class WeaponMount;
}  // namespace kit

namespace game {

class WeaponBehavior : public kit::CarriedWeapon {
 public:
  template <class T>
  using Ref = engine::Ref<T>;
  using Obj = engine::Ref<engine::SceneObject>;
  using Vec3 = engine::Vec3;
  using Color = engine::Color;

  // ---- Game rules and mission links ----
  bool isSniperMode = false;
  Obj headShot;                             // the sniper head-shot banner
  std::vector<Obj> innocents;               // the bystanders found at the last sniper shot
  std::vector<Ref<kit::NpcBrain>> enemies;  // the NPC brains found at the last sniper hit
  float dis = 0;

  // ---- Scene links and cached components ----
  Ref<engine::Animator> PlayerModelAnim, tpPistolAnim, tpShotgunAnim, tpBowAnim;
  Obj playerObj, weaponObj;
  Obj ammoUiObj, ammoUiObjShadow;  // not used: the displays come from the player controller
  Ref<kit::AmmoDisplay> ammoDisplay, ammoDisplayShadow;
  Obj myTransform, mainCamTransform;
  Ref<kit::PlayerWalker> walkerComponent;
  Ref<kit::WeaponInventory> inventoryComponent;
  Ref<kit::AimState> aimComponent;
  Ref<kit::PlayerController> playerControllerComponent;
  Ref<kit::InputState> inputComponent;
  Ref<kit::MouseLook> mouseLookComponent;
  Ref<kit::ImpactEffects> impactEffectsComponent;
  Ref<kit::PlayerCamera> cameraControlComponent;
  Ref<kit::WeaponMount> weaponPivotComponent;
  Ref<kit::ViewAnimOffsets> viewAnimComponent;
  Ref<kit::ThirdPersonCharacter> thirdPersonComponent;
  Obj weaponDropObj;
  Obj weaponMesh;
  Vec3 initialWeaponMeshScale;
  bool thirdpersonState = false;
  Vec3 weaponMeshInitalPos;
  Ref<engine::Animator> AnimatorComponent, WeaponAnimatorComponent, CameraAnimatorComponent;

  // ---- Inventory properties ----
  bool haveWeapon = false;
  bool cycleSelect = true;
  bool droppable = true;
  bool addsToTotalWeaps = true;
  int weaponNumber = 0;
  bool dropWillDupe = false;

  // ---- Ammunition and reloading ----
  int ammo = 150;
  int bulletsLeft = 0;
  int bulletsPerClip = 30;
  int bulletsToReload = 50;
  int maxAmmo = 999;
  bool doReload = true;
  bool nonReloadWeapon = false;
  int bulletsNeeded = 0;
  int bulletsReloaded = 0;
  float reloadTime = 1.75f;
  float reloadStartTime = 0;
  bool reloadState = false;
  bool sprintReloadState = false;
  float reloadEndTime = 0;
  float reloadLastTime = 1.2f;
  float reloadLastStartTime = 0;
  bool lastReload = false;

  // ---- Damage, range and hits ----
  int damage = 10;
  float damageAmt = 0;
  int force = 200;
  float range = 100;
  float rangeAmt = 0;
  int hitCount = 0;
  engine::LayerMask bulletMask;
  engine::LayerMask liquidMask;

  // ---- Fire control and timing ----
  float fireRate = 0.097f;
  bool fireModeSelectable = false;
  bool fireModeState = false;
  bool semiAuto = false;
  bool semiState = false;
  bool burstFire = false;
  bool burstAndAuto = false;
  int burstShots = 3;
  bool burstState = false;
  int burstShotsFired = 0;
  bool burstHold = false;
  bool silentShots = false;
  bool initialSilentShots = false;
  bool fireableUnderwater = true;
  bool waterFireState = false;
  bool disableFiring = false;
  bool canShoot = true;
  bool shooting = false;
  bool cantFireState = false;
  float shootStartTime = -16;
  bool sprintAnimState = false;
  bool sprintState = false;
  float recoveryTime = 0;
  float recoveryTimeAmt = 0;
  float readyTime = 0.6f;
  float offhandThrowReadyMod = 0.4f;
  float readyTimeAmt = 0;
  bool isOffhandThrow = false;
  float startTime = 0;
  float horizontal = 0, vertical = 0;
  double nextFireTime = 0;
  double schedulingTime = 0.1;
  double lastFireTime = 0;
  double firingPauseMinimumTime = 0.05;
  double time = 0;
  double oldTime = 0;
  float oldTimeChecked = 0;
  bool audioDisabled = false;
  float firePitch = 0;
  Ref<engine::AudioSource> autoFireAsource1, autoFireAsource2;
  bool curAutofireAsource = false;

  // ---- Projectiles ----
  int projectileCount = 1;
  int projectilePoolIndex = 0;
  float projSpawnForward = 0.5f;
  Obj projectile;
  Ref<engine::Rigidbody> projBody;
  float projectileForce = 0;
  bool pullProjectileForce = false;
  float minimumProjForce = 1.5f;
  float projectileForceAmt = 0;
  float projRotUp = 0, projRotSide = 0;
  float fuseTime = 2;

  // ---- Pull and release ----
  bool fireOnRelease = false;
  bool fireOnReleaseState = false;
  bool doReleaseFire = false;
  bool doCamReleaseAnim1 = false, doCamReleaseAnim2 = false;
  float CamReleaseAnim1speed = 1, CamReleaseAnim2speed = 1;
  bool doCamPullAnim1 = false, doCamPullAnim2 = false;
  float CamPullAnim1speed = 1, CamPullAnim2speed = 1;
  float pullTime = 0.5f;
  float pullTimer = 0.5f;
  float releaseTime = 0.5f;
  float releaseTimer = 0.5f;
  float maxHoldTime = 3;
  float fireHoldTimer = 0;
  float fireHoldMult = 0;
  float pullBackAmt = 0;
  bool pullAnimState = false, releaseAnimState = false;

  // ---- Melee, block and backstab ----
  bool unarmed = false;
  bool swingSide = false;
  float meleeSwingDelay = 0;
  float tpMeleeSwingDelay = 1;
  bool offhandMeleeAttack = false;
  float meleeAttackTime = 0.3f;
  float offhandMeleeDelay = 0.15f;
  float offhandMeleeRange = 1.5f;
  float offhandMeleeDamage = 100;
  bool allowDownwardMelee = true;
  bool meleeIfNoAmmo = false;
  float lastMeleeTime = 0;
  bool meleeActive = false;
  bool zoomIsBlock = false;
  bool hitCancelsBlock = true, slomoBackstab = true;
  float blockDefenseAmt = 0.5f;
  float blockCoverage = 0.45f;
  bool onlyBlockMelee = false;
  bool shootFromBlock = false;
  float blockRoll = 30;
  float backstabXPosition = -0.07f, backstabYPosition = 0.032f, backstabZPosition = 0;
  float backstabRoll = 30;
  engine::AudioClipRef blockSound;

  // ---- Aiming and view (read by the kit) ----
  bool showAimingCrosshair = true;
  bool showZoomedCrosshair = false;
  float verticalDZUpper = 31, verticalDZLower = 12, horizontalDZ = 48;
  bool canZoom = true;
  bool canJumpZoom = false;
  float zoomFOV = 55;
  float zoomFOVTp = 0, zoomFOVDz = 53;
  float zoomSensitivity = 0.3f;
  bool fpZoomForTp = false;
  float unzoomXPosition = -0.02f, unzoomYPosition = 0.0127f, unzoomZPosition = 0;
  float zoomXPosition = -0.07f, zoomYPosition = 0.032f, zoomZPosition = 0;

  // ---- Weapon motion ----
  float crouchWalkYPosition = -0.01f, crouchYPosition = -0.005f, crouchXPosition = -0.005f,
        walkYPosition = -0.008f;
  float sprintXPosition = 0.075f, sprintYPosition = 0.0075f, sprintZPosition = 0;
  Vec3 walkBobAngles = Vec3::one(), walkBobPosition = Vec3::one();
  Vec3 sprintBobAngles = Vec3::one(), sprintBobPosition = Vec3::one();
  Vec3 zoomBobAngles = Vec3::one(), zoomBobPosition = Vec3::one();
  Vec3 crouchBobAngles = Vec3::one(), crouchBobPosition = Vec3::one();
  Vec3 proneBobAngles = Vec3::one(), proneBobPosition = Vec3::one();
  float swayAmountUnzoomed = 1, swayAmountZoomed = 1;
  float idleSwayAmt = 1, swimIdleSwayAmt = 1, zoomIdleSwayAmt = 1;
  bool PistolSprintAnim = false;
  bool verticalWeapon = false;
  bool hideAnimState = false;
  float weapRollAmt = 1;
  float rollAngleVel = 0, weapRollAmtSmoothed = 0;
  float strafeSmoothed = 0;
  float rollRot = 0, rollNeutralAngle = 0;
  float initialRollAngle = 0;
  float rollSwayAmt = 30;
  float strafeRoll = 0.5f;
  float strafeSideUnzoom = 0.5f, strafeSideZoom = 0.2f, strafeSideSprint = 0.2f;
  Vec3 gunAngleVel;
  Vec3 gunAnglesTarget;
  Vec3 gunAngles;

  // ---- Third-person animation ----
  int tpWeaponAnimType = 0;
  bool tpUseShotgunAnims = false;
  bool tpOffhandMeleeIsBash = false;
  float tpSwingTimeL = 0.14f, tpSwingTimeR = 0.25f;

  // ---- Shot geometry ----
  Obj shotOrigin;
  Vec3 origin;
  Vec3 direction;
  float shotOriginDist = 0.5f;
  Ray weaponRay;
  Vec3 weaponLookDirection;
  Vec3 lookDirection;
  float shotSpread = 0;
  float shotSpreadAmt = 0;

  // ---- Muzzle flash, muzzle light and smoke ----
  Obj muzzleFlash;
  float muzzleFlashReduction = 6.5f;
  Color muzzleFlashColor{1, 1, 1, 0};
  Obj muzzleLightObj;
  float muzzleLightDelay = 0.1f;
  float muzzleLightReduction = 100;
  Ref<engine::ShapeRenderer> FPmuzzleRenderer, TPmuzzleRenderer, muzzleRendererComponent;
  // A gun of several barrels: the flashes of the barrels after the first (whose flash is
  // `muzzleFlash`); `barrelsPerShot` of them fire at each shot, taking turns round the barrels.
  std::vector<Obj> barrelFlashes;
  int barrelsPerShot = 1;
  Ref<engine::Light> muzzleLightComponent;
  Ref<engine::ShapeRenderer> muzzleSmokeComponent;
  Obj thirdPersonSmokePos;
  bool muzzActive = true;
  int barrelSmokeShots = 0;
  float smokeForward = 0.15f;
  Ref<engine::ParticleSystem> barrelSmokeParticles;
  Vec3 barrelSmokeOffset;
  int bulletsJustFired = 0;
  float barrelSmokeDuration = 0.35f;
  bool barrelSmokeActive = false;
  bool useMuzzleSmoke = true;
  Ref<engine::ParticleSystem> muzzleSmokeParticles;
  Vec3 muzzleSmokeOffset;
  Color muzzleSmokeColor;
  float muzzleSmokeAlpha = 0.25f;

  // ---- Tracers ----
  bool useTracers = true;
  Vec3 tracerOffset;
  float tracerDist = 0, tracerSwimDist = 0, tracerDistTp = 0;
  int tracerPoolIndex = 0;  // object-pool registration of the streak (a TracerStreak); 0: none

  // ---- Weapon shading ----
  Ref<engine::CapsuleCollider> capsule;
  bool shadeWeapon = false;
  bool manualShadingMode = false;
  bool shaded = false;
  Obj sunLightObj;
  Vec3 litPos;
  Ref<engine::ShapeRenderer> ignoreMeshShading;
  std::vector<Ref<engine::ShapeRenderer>> meshRenderers;
  std::vector<MaterialSlot> tempWeapMaterials;
  std::vector<MaterialSlot> materialList;
  float updateInterval = 0.25f;
  float lastUpdate = 0;
  Color shadeColor;
  Color smoothedColor;

  // ---- Kick and recoil ----
  bool useWeaponKick = true;
  engine::Quat kickRotation;
  float kickUp = 7, kickSide = 2;
  float kickUpAmt = 0, kickSideAmt = 0;
  bool useViewClimb = false;
  float viewClimbUp = 1, viewClimbSide = 1, viewClimbRight = 0.75f;
  bool useRecoilIncrease = false;
  int shotsBeforeRecoil = 4;
  float viewKickIncrease = 1.75f;
  float aimDirRecoilIncrease = 2;

  // ---- Shells ----
  bool spawnShell = false;
  int shellRBPoolIndex = 0;
  Obj shell;
  Vec3 shellEjectDirection;
  Obj shellEjectPosition, shellEjectPositionZoom, shellEjectPositionTP;
  Obj shellEjectPos;
  Vec3 shellScale = Vec3::one();
  float shellEjectDelay = 0;
  float shellForce = 0.2f, shellUp = 0.75f, shellSide = 1, shellForward = 0.1f;
  float shellRotateUp = 0.25f, shellRotateSide = 0.25f;
  int shellDuration = 5;

  // ---- Sound ----
  std::vector<Ref<engine::AudioSource>> aSources;
  Ref<engine::AudioSource> firefx, otherfx;
  engine::AudioClipRef fireSnd, meleeSnd;
  float fireVol = 0.9f;
  engine::AudioClipRef reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd;

  // ---- Weapon light ----
  bool useLight = false;
  Obj lightBaseObj;
  bool flipLightFacing = false;
  bool useZoomSwitch = false;
  bool lightOn = false;
  Ref<engine::ShapeRenderer> lightConeMesh;
  Ref<engine::Light> spot, point;

  // ---- Configured for the kit; no effect on play ----
  int missionCompleteReward = 0;
  int headShotReward = 0;
  bool meleeBlendState = false;
  float kickRoll = 15;
  float kickRollAmt = 20;
  float randZkick = 0;
  bool fireActive = false;
  bool useBarrelSmoke = false;
  bool emitBarrelSmoke = false;
  float barrelSmokeTime = 0;
  Color initSpec, smoothedSpec;
  bool kickRollState = false;
  float kickBackAmtUnzoom = -0.025f;
  float kickBackAmtZoom = -0.0175f;
  Obj shell2;
  bool lightOnState = false;
  float pointRange2Cam = 8;
  float pointRange1Cam = 0.2f;

  // ---- Operations ----
  void InitializeWeapon() override;
  void CancelWeaponPull(bool neutralAnim) override;
  bool CheckForReload() override;
  void PlayerAltAutoFireSources(double playTime);
  void Fire();
  engine::Routine FireOneShot();
  Vec3 SprayDirection();
  // How much the spread has grown with the shots of this burst.
  float recoilGrowth() const;
  void HitObject(const engine::RaycastHit& hit, Vec3 directionArg, bool isSecondCast);
  engine::Routine Reload();
  void WeaponKick();
  engine::Routine MuzzFlash();
  engine::Routine BarrelSmoke();
  engine::Routine EmitTracers(Vec3 tracerDirection);
  engine::Routine SpawnShell();
  void killAll();
  void headBoolFalse();
  engine::Routine playFireSound();

  // What the kit reads through its weapon interface.
  bool carried() const override { return haveWeapon; }
  void pickUp() override { haveWeapon = true; }
  bool inCycle() const override { return cycleSelect; }
  bool spent() const override { return !unarmed && !doReload && !nonReloadWeapon && ammo <= 0; }
  bool aimable() const override { return canZoom && !unarmed; }
  float aimFieldOfView() const override { return zoomFOV; }
  kit::WeaponHandling handling() const override;
  float spread() const override;
  bool noisyShot() const override { return shooting && !silentShots; }
  void returnFromOffhandThrow() override { isOffhandThrow = true; }
  void setBodyLimits(bool noFiring, bool effectsShown) override {
    disableFiring = noFiring;
    muzzActive = effectsShown;
  }
  kit::AimLine aimLine() const override;

  void onCreate() override;
  void onUpdate() override;
  void onLateUpdate() override;

  static void describe(engine::Describe<WeaponBehavior>& d);

 private:
  // Set-up.
  bool linkKit();
  void linkAudio();
  void linkDisplays();
  // Questions about the player's state that every part asks.
  const engine::Time& clock() const { return Component::time(); }  // `time` is the fire clock field
  float now() const { return static_cast<float>(clock().time); }
  bool thirdPerson() const;
  bool cameraRotating() const;
  bool reloading() const;
  void setReloading(bool on);
  bool switching() const;
  bool zoomed() const;
  bool ready() const { return now() > startTime + readyTimeAmt; }
  bool isMelee() const { return meleeSwingDelay > 0; }
  bool bulletByBullet() const { return bulletsToReload != bulletsPerClip; }
  bool isGrenadeWeapon() const;
  bool input(bool kit::InputState::*flag) const;  // false without an input state
  engine::Transform* camera() const;
  void trigger(engine::Animator* animator, const char* name) const;
  void cameraAnim(float speed, const char* name) const;
  void playOther(const engine::AudioClipRef& clip) const;
  double audioClock() const;

  // Firing.
  void PullAndRelease();
  void beginPull();
  void release();
  void OffhandStrike();
  void FireInput();
  // The shot.
  void hitScanPellet();
  void meleeCheck();
  void launch();
  // What a shot's line (or, with a radius, a swept ball) strikes first, past trigger volumes.
  std::optional<engine::RaycastHit> cast(Vec3 from, Vec3 dir, float length, engine::LayerMask mask,
                                         float radius) const;
  bool cast(Vec3 from, Vec3 dir, float length, engine::LayerMask mask, engine::RaycastHit& out) const;
  // Reload.
  void creditMagazine();
  void interruptReload();
  // Frame update.
  void followThirdPerson();
  void shade();
  void updatePose();
  void fireHeldOrUp();
  bool animationPast(float normalizedTime) const;
  void sprintAnimation();
  void fireModeSwitch();
  void fadeMuzzle();
  void reloadInput();
  void smoothAngles();
  void runLight();
  // The sniper missions' rules.
  void sniperShot();
  void sniperHit(engine::SceneObject& struck, Vec3 point);
  // Effects.
  bool waitWhileHidden() const;
  Vec3 smokeSpot(Vec3 offset, bool aimedPlacement) const;
  void streak(Vec3 from, Vec3 lineFrom, Vec3 lineDir);
  // The first-person flashes of the barrels, the muzzle's first; those that fire light up.
  engine::ShapeRenderer* barrelRenderer(std::size_t barrel) const;
  void fireBarrels(Color flash, float spin);
  std::size_t nextBarrel_ = 0;  // the first barrel of the next shot

  bool kitReady_ = false;  // the required kit parts were found at creation
  bool warned_ = false;
};

}  // namespace game
