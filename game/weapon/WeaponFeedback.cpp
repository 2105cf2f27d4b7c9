// How a shot is felt and seen: the view kick and recoil climb, the muzzle flash with its light and
// smoke, barrel smoke after a string of shots, tracers and ejected shells.
#include <algorithm>
#include <cmath>

#include "game/weapon/TracerStreak.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/Saturate.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ShapeRenderer.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/InputState.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ShellEjector.h"
#include "platform/kit/WeaponInventory.h"

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {

// Turns a shot into camera kick, flash, light, smoke, a streak and a shell. `WeaponKick` acts at
// once, while the other effects are routines that may wait for frames or seconds, so they look up
// the camera, pool and pose only after waiting. `MuzzFlash` starts `BarrelSmoke` once enough
// bullets have gone, with `barrelSmokeActive` keeping it to one run at a time. `EmitTracers` works
// out the shot's line and passes it to `streak`, which casts it again to find the end.
// `bulletsJustFired` drives both the barrel smoke and the growth of the recoil.
constexpr float kKickBlend = 0.1f;
constexpr float kMuzzleLightIntensity = 8;
constexpr double kBarrelSmokeDelay = 0.45;
constexpr float kShotsStillComing = 0.1f;
constexpr float kTracerReach = 250;  // metres a streak flies when the shot strikes nothing

// The emission rate set on the system serves as the size of one burst: a rate of 12.4 emits 12
// particles.
int burstOf(const engine::ParticleSystem& p) { return engine::toInt(std::round(p.emissionRate)); }

}  // namespace

// Kicks the first-person camera by a random turn, then, if the weapon climbs, adds to the mouse
// look's recoil. The kick changes only the camera's local rotation; the climb goes through
// `recoilX` and `recoilY`.
void WeaponBehavior::WeaponKick() {
  if (thirdPerson() || !camera() || !walkerComponent) return;
  const kit::PlayerWalker& walker = *walkerComponent;
  // Aiming or lying prone gives the plain kick; a melee weapon takes the larger one even then.
  if ((zoomed() || walker.prone) && !isMelee()) {
    kickUpAmt = kickUp;
    kickSideAmt = kickSide;
  } else {
    bool crouchWalking = walker.crouched && (horizontal != 0 || vertical != 0);
    float m = crouchWalking ? 2.75f : 1.75f;
    kickUpAmt = kickUp * m;
    kickSideAmt = kickSide * m;
  }
  engine::Random& r = engine().random();
  float side = r.range(-2 * kickSideAmt, 2 * kickSideAmt);
  // The upward kick never falls to zero, while the sideways one may go either way. From the hip
  // with `kickUp` 7, `kickUpAmt` is 12.25 and `up` lies between about 18.4 and 24.5 degrees.
  float up = r.range(1.5f * kickUpAmt, 2 * kickUpAmt);
  engine::Transform& cam = *camera();
  Vec3 e = cam.localEulerAngles();
  kickRotation = Quat::euler(e - Vec3{up, side, 0});
  // Only a tenth of the turn towards the target is taken per shot, so an `up` of 20 with no side
  // kick tilts the view by about 2 degrees.
  cam.setLocalRotation(Quat::slerp(cam.localRotation(), kickRotation, kKickBlend));

  kit::MouseLook* look = mouseLookComponent.get();
  if (!useViewClimb || !look || look->dzAiming) return;
  // `viewClimbRight` is a steady drift and the random side kick is added to it: with the defaults
  // a `side` of 4 gives 0.75 + 1 = 1.75.
  float climbSide = viewClimbRight + side * 0.25f * viewClimbSide;
  if (!useRecoilIncrease) {
    if (viewClimbUp > 0) look->recoilY += up * 0.125f * viewClimbUp;
    if (viewClimbSide > 0 || viewClimbRight > 0) look->recoilX += climbSide;
    return;
  }
  // Growth starts with the shot after `shotsBeforeRecoil`. With the defaults the fifth bullet
  // gives 2 to the power 1.2 / 1.75, about 1.61, against 1.2 before it. A larger
  // `viewKickIncrease` makes the exponent smaller and so slows the growth. Prone stays at 0.5
  // however long the burst.
  float g =
      bulletsJustFired > shotsBeforeRecoil && !walker.prone
          ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / viewKickIncrease)
      : walker.prone ? 0.5f
                     : 1.2f;
  if (viewClimbUp > 0) look->recoilY += g / 6 * up * 0.125f * viewClimbUp;
  if (viewClimbSide > 0 || viewClimbRight > 0) look->recoilX += g * 0.5f * climbSide;
}

// Effects hold back while the third-person character hides them, except during a reload.
bool WeaponBehavior::waitWhileHidden() const { return !muzzActive && thirdPerson() && !reloading(); }

// Where smoke starts: the third-person point, or just ahead of the camera, pushed along the aim.
Vec3 WeaponBehavior::smokeSpot(Vec3 offset, bool aimedPlacement) const {
  // Without a third-person point the camera placement below is used in that view too. It
  // dereferences the camera, so callers must check `camera()` first.
  if (thirdPerson() && thirdPersonSmokePos) return thirdPersonSmokePos->transform.position();
  const engine::Transform& cam = *camera();
  Vec3 spot = cam.position() + cam.forward() * smokeForward + weaponLookDirection * offset.z;
  // Aimed placement drops the side and height offsets, which keeps the smoke in line with the
  // sights.
  if (!aimedPlacement) spot += cam.right() * offset.x + cam.up() * offset.y;
  return spot;
}

engine::Routine WeaponBehavior::MuzzFlash() {
  if (!muzzleFlash || !kitReady_) co_return;
  while (waitWhileHidden()) co_await engine::nextFrame();
  // Checked after the wait, since frames may have passed; `smokeSpot` below relies on the camera.
  if (!camera() || !walkerComponent) co_return;
  bool underwater = walkerComponent->holdingBreath;
  // Under water the light and the muzzle smoke are left out, but the flash still shows, tinted
  // with the inventory's water colour.
  if (!underwater) {
    if (muzzleLightComponent && !thirdPerson()) {
      muzzleLightComponent->setEnabled(true);
      muzzleLightComponent->intensity = kMuzzleLightIntensity;
    }
    if (useMuzzleSmoke && muzzleSmokeParticles) {
      muzzleSmokeColor.a = muzzleSmokeAlpha;
      if (muzzleSmokeComponent) muzzleSmokeComponent->material().setColor("_TintColor", muzzleSmokeColor);
      muzzleSmokeParticles->transform().setPosition(smokeSpot(muzzleSmokeOffset, zoomed()));
      muzzleSmokeParticles->emit(burstOf(*muzzleSmokeParticles));
    }
  }
  if (barrelSmokeParticles && bulletsJustFired >= barrelSmokeShots && !barrelSmokeActive) {
    // Set before the routine starts, so the next shot's flash doesn't start a second one;
    // `BarrelSmoke` clears it as it ends.
    barrelSmokeActive = true;
    startRoutine("BarrelSmoke", BarrelSmoke());
  }
  Color flash;
  if (underwater && inventoryComponent) {
    Color water = inventoryComponent->waterMuzzleFlashColor;
    flash = {water.r, water.g, water.b, 1};
  }
  engine::Random& r = engine().random();
  // Replaces whatever alpha the colour had, including the 1 given to the water tint.
  flash.a = r.range(0.4f, 0.5f);
  muzzleFlashColor = flash;
  if (engine::ShapeRenderer* renderer = muzzleRendererComponent.get()) {
    float spin = r.range(0.0f, 360.0f);
    if (thirdPerson()) {
      renderer->material().setColor("_TintColor", flash);
      renderer->setEnabled(true);
      engine::Transform& t = renderer->transform();
      // The spin is added to the current rotation here, whereas `fireBarrels` sets it afresh for
      // each shot.
      t.setLocalRotation(t.localRotation() * Quat::angleAxis(spin, Vec3::forward()));
    } else {
      fireBarrels(flash, spin);
    }
  }
}

// Barrel 0 is the muzzle's own flash and barrel n is entry n - 1 of `barrelFlashes`, so `barrel`
// must not exceed that list's size. Null when the flash object or its renderer is absent.
engine::ShapeRenderer* WeaponBehavior::barrelRenderer(std::size_t barrel) const {
  if (barrel == 0) return FPmuzzleRenderer.get();
  const Obj& o = barrelFlashes[barrel - 1];
  return o ? o->get<engine::ShapeRenderer>() : nullptr;
}

// The barrels whose turn it is flash; the others go dark, so every lit flash fades as one.
void WeaponBehavior::fireBarrels(Color flash, float spin) {
  std::size_t count = 1 + barrelFlashes.size();
  std::size_t firing = static_cast<std::size_t>(std::clamp(barrelsPerShot, 1, static_cast<int>(count)));
  // Keeps the turn in range if the list of barrels has become shorter since the last shot.
  nextBarrel_ %= count;
  for (std::size_t barrel = 0; barrel < count; ++barrel) {
    engine::ShapeRenderer* renderer = barrelRenderer(barrel);
    if (!renderer) continue;
    // Counts how far the barrel is past the one whose turn it is, wrapping round; adding `count`
    // first keeps the unsigned subtraction from going below zero. With 6 barrels, 2 per shot and
    // the turn at 5, barrels 5 and 0 give 0 and 1 and fire, barrel 1 gives 2 and stays dark, and
    // the next turn starts at 1.
    bool fires = (barrel + count - nextBarrel_) % count < firing;
    renderer->setEnabled(fires);
    if (!fires) continue;
    renderer->material().setColor("_TintColor", flash);
    renderer->transform().setLocalRotation(Quat::angleAxis(spin, Vec3::forward()));
  }
  nextBarrel_ = (nextBarrel_ + firing) % count;
}

engine::Routine WeaponBehavior::BarrelSmoke() {
  while (!muzzActive && thirdPerson()) co_await engine::nextFrame();
  float start = now();
  co_await engine::seconds(kBarrelSmokeDelay);
  while (now() - start < barrelSmokeDuration && barrelSmokeParticles && camera()) {
    bool struckLately = now() - lastMeleeTime < meleeAttackTime;
    bool sprinting = walkerComponent && walkerComponent->sprintActive;
    if (struckLately || sprinting || (inventoryComponent && inventoryComponent->offhandThrow)) break;
    // Smoke shows in the pauses of a string, not through the shots.
    bool firing = inputComponent && inputComponent->fireHold && !reloading() &&
                  now() - shootStartTime < kShotsStillComing;
    if (!firing) {
      bool deadZone = mouseLookComponent && mouseLookComponent->dzAiming;
      // Dead-zone aiming counts as unaimed here, so the smoke keeps its side and height offsets.
      barrelSmokeParticles->transform().setPosition(smokeSpot(barrelSmokeOffset, zoomed() && !deadZone));
      if (clock().timeScale > 0) barrelSmokeParticles->emit(burstOf(*barrelSmokeParticles));
    }
    co_await engine::nextFrame();
  }
  // Reached from every way out of the loop, so a later shot can start the smoke again.
  barrelSmokeActive = false;
}

engine::Routine WeaponBehavior::EmitTracers(Vec3 tracerDirection) {
  while (waitWhileHidden()) co_await engine::nextFrame();
  kit::ImpactEffects* effects = impactEffectsComponent.get();
  if (!effects || !camera()) co_return;
  bool tp = thirdPerson();
  Vec3 from = tp ? (thirdPersonSmokePos ? thirdPersonSmokePos->transform.position() : camera()->position())
                 : smokeSpot(tracerOffset, false);
  Vec3 along = (tp ? lookDirection : weaponLookDirection) + tracerDirection;
  float dist = tp ? tracerDistTp : tracerDist, swimDist = tp ? 0 : tracerSwimDist;
  effects->tracer(along, from, dist, swimDist, true);
  // The streak begins ahead of the muzzle by the same distance handed to `tracer`; while the
  // player holds breath the swimming distance applies, which is 0 in third person.
  Vec3 start = from + along.normalized() * (walkerComponent && walkerComponent->holdingBreath ? swimDist : dist);
  // The first-person pellet flies from the eye as hitScanPellet casts it; the streak ends where it does.
  bool deadZone = mouseLookComponent && mouseLookComponent->dzAiming;
  if (tp)
    streak(start, start, along);
  else
    streak(start, camera()->position(), deadZone ? weaponLookDirection + tracerDirection : tracerDirection);
}

// A streak from `from` to where the shot's line (`lineFrom` along `lineDir`) ends: what it struck,
// else its reach.
void WeaponBehavior::streak(Vec3 from, Vec3 lineFrom, Vec3 lineDir) {
  kit::ObjectPool* pool = kit::ObjectPool::of(engine());
  // A near-zero direction can't be normalised, so it shows no streak.
  if (tracerPoolIndex == 0 || !pool || lineDir.lengthSquared() < 1e-8f) return;
  lineDir = lineDir.normalized();
  engine::RaycastHit hit;
  // On a miss the shorter reach wins: a `range` of 100 ends the streak at 100 m, one of 400 at 250
  // m.
  Vec3 to = cast(lineFrom, lineDir, range, bulletMask, hit) ? hit.point
                                                            : lineFrom + lineDir * std::min(range, kTracerReach);
  engine::SceneObject* copy = pool->spawn(tracerPoolIndex, from, engine::Quat{});
  // The streak releases itself to the pool when it has faded, so no reference is kept here.
  if (auto* s = copy ? copy->get<TracerStreak>() : nullptr) s->fly(from, to);
}

engine::Routine WeaponBehavior::SpawnShell() {
  while (waitWhileHidden()) co_await engine::nextFrame();
  if (shellEjectDelay > 0) co_await engine::seconds(shellEjectDelay);
  bool deadZone = mouseLookComponent && mouseLookComponent->dzAiming;
  // Chosen after the delay, so a change of view or zoom meanwhile counts. The zoomed point is used
  // only when it is set and the player aims outside dead-zone mode.
  shellEjectPos = thirdPerson()                                     ? shellEjectPositionTP
                  : shellEjectPositionZoom && zoomed() && !deadZone ? shellEjectPositionZoom
                                                                    : shellEjectPosition;
  kit::ObjectPool* pool = kit::ObjectPool::of(engine());
  if (!shellEjectPos || !pool) co_return;
  engine::Transform& from = shellEjectPos->transform;
  shell = pool->spawn(shellRBPoolIndex, from.position(), from.rotation());
  if (!shell) co_return;
  auto* body = shell->get<engine::Rigidbody>();
  auto* ejector = shell->get<kit::ShellEjector>();
  if (ejector) {
    ejector->playerObj = playerObj;
    ejector->dzAiming = deadZone;
    ejector->playerRigidbody = playerObj ? playerObj->get<engine::Rigidbody>() : nullptr;
    ejector->weapon = this;
    ejector->rb = body;
    ejector->playerController = playerControllerComponent;
    ejector->gunObj = &object();
    ejector->poolIndex = shellRBPoolIndex;
  }
  if (shellEjectPosition) shell->transform.setParent(shellEjectPosition->parent(), true);
  Vec3 scale = shellScale;
  if (thirdPerson()) scale = scale * (shellScale.x > 3 ? 0.65f : 1.5f);
  // Set after the parenting because a local scale is relative to the parent. In third person a
  // `shellScale.x` of 1 becomes 1.5 and one of 4 becomes 2.6.
  shell->transform.setLocalScale(scale);
  engine::Random& r = engine().random();
  float r1 = r.value(), r2 = r.value(), r3 = r.value();
  // Random factors vary each axis: with the default settings, draws of 0.5 give 0.9 to the side,
  // about 0.64 up and 0.05 forward, before `shellForce` scales them.
  shellEjectDirection = {shellSide * (0.7f + 0.4f * r1), shellUp * (0.6f + 0.5f * r2),
                         shellForward * (0.4f + 0.2f * r3)};
  if (body) {
    // Third person pushes along the ejection point's axes, first person along the weapon's own.
    Vec3 push = thirdPerson() ? from.transformDirection(shellEjectDirection) * shellForce *
                                    (shellScale.x < 3 ? 1.5f : 1.0f)
                              : transform().transformDirection(shellEjectDirection) * shellForce;
    body->addForce(push, engine::ForceMode::Impulse);
  }
  if (ejector) ejector->initialize(shellRotateUp, shellRotateSide, static_cast<float>(shellDuration));
}

}  // namespace game
