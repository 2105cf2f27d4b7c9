// One accepted shot: the melee swing and its wait, the spent bullet and the kick, then per pellet
// a sprayed direction and the casts that find what it hits, or a projectile launched from the pool.
#include <cmath>

#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/kit/ArrowProjectile.h"
#include "platform/kit/Casts.h"
#include "platform/kit/GrenadeProjectile.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/PlayerCamera.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"

namespace game {

using engine::Vec3;

namespace {

// The character's aim starts this far above the player's position, along the player's own up axis.
// FireOneShot and hitScanPellet must use the same height, since one computes the direction that
// the other casts along.
constexpr float kAimOriginHeight = 0.8f;
constexpr float kMissAimDistance = 20;
constexpr float kNearHit = 1.5f;

// Third-person animators play only once they are running.
void triggerRunning(engine::Animator* animator, const char* name) {
  if (animator && animator->isActiveAndEnabled()) animator->setTrigger(name);
}

// Shots pass through trigger volumes (pickups, climb edges, blast zones, mission volumes) except
// the two a shot meets on purpose: a body's hit boxes (the companion's are triggers) and a water
// surface, which a shot strikes and then passes below.
bool stopsShot(const engine::RaycastHit& hit) {
  if (!hit.isTrigger) return true;
  const engine::SceneObject& o = hit.collider->object();
  return o.get<kit::HitBox>() != nullptr || o.compareTag("Water");
}

}  // namespace

std::optional<engine::RaycastHit> WeaponBehavior::cast(Vec3 from, Vec3 dir, float length, engine::LayerMask mask,
                                                       float radius) const {
  engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
  // A missing physics service looks like a miss to the callers.
  if (!physics) return std::nullopt;
  return kit::castThrough(*physics, from, dir, length, mask, radius, &stopsShot);
}

bool WeaponBehavior::cast(Vec3 from, Vec3 dir, float length, engine::LayerMask mask,
                          engine::RaycastHit& out) const {
  // This form casts a plain line with radius 0. On a miss, out keeps its former value, so it may
  // be read only after a true result.
  auto hit = cast(from, dir, length, mask, 0.0f);
  if (!hit) return false;
  out = *hit;
  return true;
}

engine::Routine WeaponBehavior::FireOneShot() {
  // The routine can be suspended up to twice, and the rig may be gone when it resumes. The camera
  // is therefore tested here and again after each wait.
  if (!kitReady_ || !camera()) co_return;
  if (isSniperMode) sniperShot();
  // An offhand strike made while sprinting starts 0.15 seconds late, before any animation is
  // triggered.
  if (meleeActive && walkerComponent->sprintActive) {
    co_await engine::seconds(0.15);
    if (!camera() || !playerObj || !walkerComponent || !cameraControlComponent) co_return;
  }
  hitCount = 0;
  if (isMelee() || meleeActive) {
    // Swings alternate through swingSide: left, right, left. A possible backstab forces the right
    // swing, and an offhand strike uses the left camera swing without changing whose turn it is.
    bool left = (!swingSide && !playerControllerComponent->canBackstab) || meleeActive;
    if (left) {
      cameraAnim(1.6f, "CamMeleeSwingLeft");
      if (meleeActive) {
        trigger(WeaponAnimatorComponent.get(), "Melee");
        trigger(PlayerModelAnim.get(), "OffhandMelee");
      } else {
        trigger(WeaponAnimatorComponent.get(), "MeleeSwingLeft");
        trigger(PlayerModelAnim.get(), "SwingLeft");
        swingSide = true;
      }
    } else {
      cameraAnim(1.7f, "CamMeleeSwingRight");
      trigger(WeaponAnimatorComponent.get(), "MeleeSwingRight");
      trigger(PlayerModelAnim.get(), "SwingRight");
      swingSide = false;
    }
    // The hit test waits for the swing to reach its target. The offhand delay takes precedence;
    // otherwise the view decides which of the two swing delays applies.
    co_await engine::seconds(meleeActive     ? offhandMeleeDelay
                             : thirdPerson() ? tpMeleeSwingDelay
                                             : meleeSwingDelay);
    if (!kitReady_ || !camera()) co_return;
  } else {
    // A weapon with a magazine spends from it; one without draws straight from the reserve.
    // Neither count is tested here, so the caller must already know that a bullet is there.
    if (doReload)
      --bulletsLeft;
    else
      --ammo;
    // Reload sets this count back to 0, so a reload also starts a new burst.
    if (burstFire) ++burstShotsFired;
    trigger(PlayerModelAnim.get(), "Fire");
    if (tpUseShotgunAnims) triggerRunning(tpShotgunAnim.get(), "Pump");
    triggerRunning(tpPistolAnim.get(), "Fire");
  }

  for (int pellet = 0; pellet < projectileCount; ++pellet) {
    // Each pellet draws its own spread, and that one direction is then shared by the aim point,
    // the cast and the tracer.
    direction = SprayDirection();
    engine::Transform& cam = *camera();
    Vec3 camPos = cam.position(), camForward = cam.forward();
    Vec3 aimOrigin = playerObj->transform.position() + playerObj->transform.up() * kAimOriginHeight;
    Vec3 aimDir = camForward + direction;
    engine::RaycastHit aimHit;
    // The aim cast starts as far ahead of the camera as the player is, so in third person it skips
    // whatever stands between the camera and the character.
    Vec3 aimStart = camPos + camForward * engine::distance(camPos, aimOrigin);
    // On a miss a far point stands in. camForward and direction are each about one unit long, so
    // when they line up their sum is about 2 and the point lies about 40 units away. Only the
    // direction to it is used.
    Vec3 aimPoint =
        cast(aimStart, aimDir, range, bulletMask, aimHit) ? aimHit.point : camPos + aimDir * kMissAimDistance;
    lookDirection = (aimPoint - aimOrigin).normalized();
    // Pool index 0 means no projectile, so the pellet is resolved by a cast at once. A non-zero
    // index launches an object instead, even for a melee weapon, unless this is an offhand strike.
    bool hitScan = projectilePoolIndex == 0 && !isMelee() && !meleeActive;
    if (hitScan) {
      hitScanPellet();
      if (useTracers) startRoutine("EmitTracers", EmitTracers(direction));
    } else if ((projectilePoolIndex == 0 || meleeActive) && (isMelee() || meleeActive)) {
      meleeCheck();
      // An offhand strike checks once, however many pellets the weapon has.
      if (meleeActive) co_return;
    } else if (projectilePoolIndex != 0 && !meleeActive) {
      launch();
    }
  }
  // The kick moves the view only once the pellets have gone where the crosshair showed.
  if (!isMelee() && !meleeActive && useWeaponKick) {
    WeaponKick();
    trigger(WeaponAnimatorComponent.get(), "Fire");
  }
}

// In first person one cast from the camera decides. In third person the character's line is tested
// first and the camera's line may then replace it. HitObject is called at most twice, the second
// time for what lies under water.
void WeaponBehavior::hitScanPellet() {
  engine::Transform& cam = *camera();
  Vec3 camPos = cam.position(), camForward = cam.forward();
  engine::RaycastHit hit;
  Vec3 hitDirection;
  bool found = false;
  if (!thirdPerson()) {
    bool deadZone = mouseLookComponent && mouseLookComponent->dzAiming;
    // With dead-zone aiming the weapon can point away from the view's centre, so its look
    // direction is added to the sprayed one. The hit direction passed on uses the sum in both
    // cases.
    Vec3 dir = deadZone ? weaponLookDirection + direction : direction;
    found = cast(camPos, dir, range, bulletMask, hit);
    hitDirection = weaponLookDirection + direction;
  } else {
    Vec3 aimOrigin = playerObj->transform.position() + playerObj->transform.up() * kAimOriginHeight;
    // If the character's own line meets nothing within range, the pellet ends here and the
    // camera's line is not tried.
    if (!cast(aimOrigin, lookDirection, range, bulletMask, hit)) return;
    // An obstacle closer than 1.5 units is taken as the hit. It can stand right before the
    // character while the camera looks past it.
    if (hit.distance < kNearHit) {
      found = true;
      hitDirection = lookDirection;
    } else {
      // The character's line is blocked further off than the camera can judge: use the camera's.
      float k = 0.9f * engine::distance(playerObj->transform.position(), camPos);
      found = cast(camPos + camForward * k, camForward + direction, range, bulletMask, hit);
      hitDirection = camForward + direction;
    }
  }
  if (!found) return;
  HitObject(hit, hitDirection, false);
  // One pass through a water surface to what lies below it.
  if (hit.collider && hit.collider->object().compareTag("Water")) {
    engine::RaycastHit below;
    // The second cast starts at the surface and uses liquidMask. The true argument tells HitObject
    // that this hit is the one below the water.
    if (cast(hit.point, direction, range, liquidMask, below)) HitObject(below, hitDirection, true);
  }
}

void WeaponBehavior::meleeCheck() {
  engine::Transform& cam = *camera();
  Vec3 camPos = cam.position(), camForward = cam.forward();
  rangeAmt = meleeActive ? offhandMeleeRange : range;
  // The strike is a thin volume, 0.3 of the player's capsule radius. Without a capsule 0.5 is
  // assumed, which gives 0.15.
  float radius = 0.3f * (capsule ? capsule->radius : 0.5f);
  float heightMod = walkerComponent->playerHeightMod;
  float zoom = cameraControlComponent->zoomDistance;
  if (thirdPerson()) {
    // The camera's zoom distance is added because the cast starts behind the player. The thick
    // cast goes first and reaches further; a plain line at the base reach is the fallback. With
    // range 2, zoom 3 and height factor 0.5 they reach 5.5 and 5.
    auto hit = cast(camPos, camForward, rangeAmt + zoom + 0.5f * rangeAmt * heightMod, bulletMask, radius);
    if (!hit) hit = cast(camPos, camForward, rangeAmt + zoom, bulletMask, 0.0f);
    if (hit) HitObject(*hit, camForward, false);
    return;
  }
  Vec3 dir = weaponLookDirection + direction;
  // The same two tries in first person, without the zoom distance, since the camera is at the
  // player's head.
  auto hit = cast(camPos, dir, rangeAmt + 0.5f * rangeAmt * heightMod, bulletMask, radius);
  if (!hit) hit = cast(camPos, dir, rangeAmt, bulletMask, 0.0f);
  if (hit) HitObject(*hit, direction, false);
}

void WeaponBehavior::launch() {
  kit::ObjectPool* pool = kit::ObjectPool::of(engine());
  if (!pool) return;
  engine::Transform& cam = *camera();
  Vec3 camPos = cam.position(), camForward = cam.forward();
  bool deadZone = mouseLookComponent && mouseLookComponent->dzAiming;
  float spawnDistance = deadZone ? 0.5f : projSpawnForward;
  float k = 0.9f * engine::distance(playerObj->transform.position(), camPos);
  // In third person the object appears 0.9 of the way from the camera to the player's distance:
  // with the camera 3 units away, 2.7 units ahead of it. In first person a fixed forward offset is
  // used, shortened to 0.5 for dead-zone aiming.
  Vec3 at = thirdPerson() ? camPos + camForward * k : camPos + camForward * spawnDistance;
  engine::SceneObject* launched = pool->spawn(projectilePoolIndex, at, cam.rotation());
  // The member is set even when the pool returns nothing, so it never keeps pointing at the
  // previous projectile.
  projectile = launched;
  if (!launched) return;

  auto* collider = launched->get<engine::Collider>();
  engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
  // The projectile appears close to the player, so the pair is told to ignore each other before
  // any force is applied. Both colliders have to be active for the call to be made.
  if (collider && capsule && physics && collider->isActiveAndEnabled() && capsule->isActiveAndEnabled())
    physics->ignoreCollision(*collider, *capsule);
  if (auto* arrow = launched->get<kit::ArrowProjectile>()) {
    // Initialising comes first, so the values written below are the ones this flight keeps.
    arrow->initialize();
    arrow->damageAdd = fireHoldMult * arrow->damageAddBase;
    // The share of a full draw (the launch force over itself, which is all it can be).
    arrow->velFactor = fireHoldMult;
    arrow->poolIndex = projectilePoolIndex;
    engine::Camera* mainCam = engine::Camera::main(engine());
    bool nearClip = mainCam && mainCam->nearClipPlane < 0.1f;
    // The arrow is hidden for 0.2 seconds in third person or when the near clip plane is closer
    // than 0.1. Dead-zone aiming, or neither condition, gives no delay.
    arrow->visibleDelay = thirdPerson() || nearClip ? (deadZone ? 0.0f : 0.2f) : 0.0f;
  }
  projBody = launched->get<engine::Rigidbody>();
  if (projBody) {
    // A pooled body may still carry the motion of its last flight, which would add to the new
    // impulse.
    projBody->setVelocity({});
    projBody->setAngularVelocity({});
    // A drawn shot grows with the pull above a minimum: force 30, half a pull and minimum 5 give
    // 30 * 0.5 + 5 = 20. Other projectiles get the full force.
    projectileForceAmt =
        pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
    projBody->addForce((thirdPerson() ? camForward : direction) * projectileForceAmt,
                       engine::ForceMode::Impulse);
    if (projRotUp > 0 || projRotSide > 0) {
      engine::Random& r = engine().random();
      // The cap on spin is set before the torques are added. Each torque is drawn between 1 and
      // 1.5 times its setting, so a setting of 0 adds no turn about that axis.
      projBody->maxAngularVelocity = 10;
      projBody->addRelativeTorque(Vec3::up() * r.range(projRotSide, 1.5f * projRotSide),
                                  engine::ForceMode::Force);
      projBody->addRelativeTorque(Vec3::right() * r.range(projRotUp, 1.5f * projRotUp),
                                  engine::ForceMode::Force);
    }
  }
  // Holding the throw burns the fuse down: with a fuse of 4, no hold leaves 4.2 seconds, half a
  // hold 2.2 and a full hold 0.2.
  if (auto* grenade = launched->get<kit::GrenadeProjectile>())
    grenade->fuseTime = fuseTime * (1 - fireHoldMult) + 0.2f;
  // The hold is cleared last, because the arrow, the force and the fuse all read it above. The
  // next pull starts from nothing.
  fireHoldTimer = fireHoldMult = 0;
}

// The spread of the next shot before the recoil's growth: aiming and crouching tighten it.
static float baseSpread(const WeaponBehavior& w, bool zoomed, bool melee, bool crouched) {
  // With a shotSpread of 0.06, firing from the hip gives 0.06, or 0.03 in selectable
  // semi-automatic mode. Zoomed, the values are 0.02 and 0.012. Crouching takes a further quarter
  // off each, and zoom does not help a melee weapon.
  bool selectableSemi = w.fireModeSelectable && w.semiAuto;
  float base = zoomed && !melee ? w.shotSpread / (selectableSemi ? 5.0f : 3.0f)
                                : w.shotSpread * (selectableSemi ? 0.5f : 1.0f);
  return base * (crouched ? 0.75f : 1.0f);
}

// The factor is 1 when the increase is off and 1.2 up to the allowed number of shots. Beyond that
// it is a power of the excess plus one: with 3 shots allowed and aimDirRecoilIncrease at 1.2, the
// fourth shot gives 2 and the fifth 3. A larger aimDirRecoilIncrease slows the growth.
float WeaponBehavior::recoilGrowth() const {
  if (!useRecoilIncrease) return 1;
  return bulletsJustFired > shotsBeforeRecoil
             ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / aimDirRecoilIncrease)
             : 1.2f;
}

// This is the same product that SprayDirection uses, without drawing random numbers, so asking for
// it does not disturb the shots. A change to one formula must be made in both.
float WeaponBehavior::spread() const {
  bool crouched = walkerComponent && walkerComponent->crouched;
  return baseSpread(*this, zoomed(), isMelee(), crouched) * recoilGrowth();
}

// SprayDirection without spread, cast as hitScanPellet casts it.
kit::AimLine WeaponBehavior::aimLine() const {
  engine::Transform* cam = camera();
  // Without a camera the weapon's own position and forward direction serve, so callers always get
  // a line.
  if (!cam) return {transform().position(), transform().forward()};
  if (thirdPerson()) return {cam->position(), cam->forward()};
  Vec3 straight = transform().transformDirection(Vec3::forward());
  bool deadZone = mouseLookComponent && mouseLookComponent->dzAiming;
  return {cam->position(), (deadZone ? weaponLookDirection + straight : straight).normalized()};
}

Vec3 WeaponBehavior::SprayDirection() {
  shotSpreadAmt = baseSpread(*this, zoomed(), isMelee(), walkerComponent && walkerComponent->crouched);
  float growth = recoilGrowth();
  engine::Random& r = engine().random();
  float r1 = r.value();
  float r2 = r.value();
  // Each random value from 0 to 1 becomes an offset between plus and minus the spread. With growth
  // 1.2, spread 0.05 and a draw of 0.25, the offset is 0.06 * 0.5 = 0.03. The two axes are
  // independent, so pellets fill a square, and the result is not normalised.
  Vec3 local{growth * shotSpreadAmt * (1 - 2 * r1), growth * shotSpreadAmt * (1 - 2 * r2), 1};
  // The offsets are relative to the camera in third person and to the weapon otherwise, so recoil
  // or sway of the weapon steers only first-person shots.
  engine::Transform& frame = thirdPerson() && camera() ? *camera() : transform();
  return frame.transformDirection(local);
}

}  // namespace game
