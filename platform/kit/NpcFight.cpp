// A soldier's fight: memory and search, reaction and aim, turns at firing, sidesteps, cover,
// flanking and grenades.
#include <algorithm>
#include <cmath>

#include "platform/engine/anim/Animator.h"
#include "platform/engine/nav/CoverSpots.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/GrenadeProjectile.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float kChest = 1.2f;           // where on a body it aims
constexpr float kHead = 1.6f;            // where the companion aims
constexpr float kCrouchEye = 0.95f;      // its eyes, crouching behind cover
constexpr float kMovingSpeed = 0.4f;     // metres a second above which a body counts as moving
constexpr double kFiringWindow = 2.5;    // a soldier that fired this lately holds a turn at firing
constexpr float kCoverSearch = 14;       // how far it looks for cover
constexpr float kCoverDetour = 6;        // how much farther from its foe a spot may take it
constexpr float kSpotApart = 1.2f;       // no two soldiers hold spots nearer than this
constexpr float kRushStop = 5;
constexpr float kFriendCloses = 12;      // a friendly soldier comes this near the foe it fires on          // a rusher stops this near his foe
constexpr double kPeekSeconds = 2.2, kDuckSeconds = 1.4;
constexpr int kGrenadePool = 1;          // the object pool's registration of a thrown grenade
constexpr float kGrenadeDamage = 45, kGrenadeFlight = 1.1f;
const engine::LayerMask kWorld{0x3};     // what hides a body: the world and what breaks

Vec3 level(Vec3 v) { return {v.x, 0, v.z}; }

// Of the same squad: shown under the same group (a level's or a wave's).
bool squadmates(const NpcBrain& a, const NpcBrain& b) {
  return a.object().parent() && a.object().parent() == b.object().parent();
}

}  // namespace

void NpcBrain::heard(Vec3 from) {
  heardPlayer = true;
  if (soldierFight && !friendly) {
    huntPlayer = true;
    remember(from, time().time);
  }
}

void NpcBrain::hurtFrom(Vec3 from) {
  if (!soldierFight) return;
  fight_.hurtAt = time().time;
  fight_.turnTo = from;
}

void NpcBrain::forget() {
  heardPlayer = seesPlayer = huntPlayer = false;
  fight_.memory.reset();
  fight_.sawFoe = fight_.sent = false;
  fight_.hiddenSince = -1;
  fight_.flankGoal.reset();
  releaseCover();
}

std::optional<Vec3> NpcBrain::remembered() const { return fight_.memory; }

std::optional<Vec3> NpcBrain::coverSpot() const { return fight_.cover; }

void NpcBrain::remember(Vec3 where, double now) {
  fight_.memory = where;
  fight_.memoryTime = now;
}

void NpcBrain::releaseCover() {
  fight_.cover.reset();
  fight_.peekUntil = fight_.duckUntil = 0;
}

void NpcBrain::walkTo(Vec3 where, float stopAt) {
  if (!agent || holdsPost) return;
  agent->speed = huntSpeed;
  agent->stoppingDistance = stopAt;
  agent->isStopped = false;
  agent->setDestination(where);
}

// The spread of its next shot: wider with its target's and its own speed, narrower the longer it
// has held its aim on a still target.
float NpcBrain::spreadNow(double now) const {
  float own = agent ? level(agent->velocity()).length() : 0;
  float theirs = level(fight_.foeVelocity).length();
  float settle = settleTime > 0 ? std::clamp(static_cast<float>((now - fight_.aimSince) / settleTime), 0.0f, 1.0f) : 1;
  return shotSpread * (1 - (1 - settledSpread) * settle) + moveSpread * (own + theirs);
}

// Its turn at firing at the player: only so many of the soldiers awake fire at once.
bool NpcBrain::mayFire(double now) const {
  if (!foe || foe.get() != playerTransform.get() || now - fight_.lastShot < kFiringWindow) return true;
  int firing = 0;
  for (const engine::Ref<NpcBrain>& ref : awake) {
    const NpcBrain* b = ref.get();
    if (b && b != this && !b->friendly && b->soldierFight && b->foe.get() == foe.get() &&
        now - b->fight_.lastShot < kFiringWindow)
      ++firing;
  }
  return firing < std::max(1, fightingAtOnce);
}

void NpcBrain::fireWhenReady(Vec3 eye, Vec3 target, double now) {
  if (now < fight_.readyAt || now < nextShot_ || now < fight_.reloadedAt || !mayFire(now)) return;
  if (fight_.rounds < 0) fight_.rounds = magazine;
  nextShot_ = now + shotInterval;
  fight_.lastShot = now;
  shoot(eye, target, spreadNow(now));
  if (--fight_.rounds <= 0) {
    fight_.rounds = magazine;
    fight_.reloadedAt = now + reloadTime;
    if (animator) animator->setTrigger("Reload");
  }
}

// The friendly one: the plain follow-and-fight, with a soldier's aim, its reaction and a field of
// view it turns toward where it was hit from.
void NpcBrain::fightAsFriend(Vec3 eye, double now, float distanceToFoe) {
  if (seesPlayer && !fight_.sawFoe) {
    fight_.readyAt = now + reactionTime;
    fight_.aimSince = now;
  }
  fight_.sawFoe = seesPlayer;
  if (!seesPlayer && fight_.turnTo && now - fight_.hurtAt < 2) {
    Vec3 to = level(*fight_.turnTo - transform().position());
    if (to.lengthSquared() > 1e-4f) transform().setRotation(engine::Quat::lookRotation(to.normalized()));
    fight_.turnTo.reset();
  }
  if (!huntPlayer || !foe) {
    follow();
    return;
  }
  // It fires once in range, closing in meanwhile to where its shots tell.
  bool inRange = seesPlayer && distanceToFoe <= shootRange;
  if (agent) {
    agent->speed = huntSpeed;
    agent->stoppingDistance = kFriendCloses;
    agent->isStopped = inRange && distanceToFoe <= kFriendCloses;
    if (!agent->isStopped) agent->setDestination(foe->transform.position());
  }
  if (!inRange) return;
  // It goes for the head, as a trained shot does; its spread is a soldier's.
  Vec3 target = foe->transform.position() + Vec3::up() * kHead;
  Vec3 flat = level(target - eye);
  if (flat.lengthSquared() > 1e-6f) transform().setRotation(engine::Quat::lookRotation(flat.normalized()));
  if (agent && agent->velocity().length() > kMovingSpeed) fight_.aimSince = now;
  fireWhenReady(eye, target, now);
}

void NpcBrain::fight(Vec3 eye, double now) {
  SceneObject& foeObject = *foe;
  Vec3 me = transform().position();
  Vec3 foeFeet = foeObject.transform.position();
  // How fast the foe moves, from where it stood a frame ago.
  float dt = static_cast<float>(time().deltaTime);
  if (fight_.foeSeenFrame >= 0 && dt > 0)
    fight_.foeVelocity = fight_.foeVelocity * 0.8f + (foeFeet - fight_.foeFeet) * (0.2f / dt);
  fight_.foeFeet = foeFeet;
  fight_.foeSeenFrame = static_cast<double>(time().frameCount);

  if (seesPlayer) {
    remember(foeFeet, now);
    if (!fight_.sawFoe) {
      fight_.readyAt = std::max(fight_.readyAt, now + reactionTime);
      fight_.aimSince = now;
    }
    fight_.hiddenSince = -1;
    fight_.flankGoal.reset();
  } else if (fight_.sawFoe) {
    fight_.hiddenSince = now;
  }
  fight_.sawFoe = seesPlayer;
  // Sent hunting: told where the player is, as often as it gets where it was told.
  if (fight_.sent && !seesPlayer && (!fight_.memory || level(*fight_.memory - me).length() < 3))
    remember(playerTransform->transform.position(), now);
  if (!fight_.memory) remember(foeFeet, now);
  if (!seesPlayer && now - fight_.memoryTime > memorySeconds) {
    forget();
    if (agent) agent->isStopped = true;
    return;
  }

  float distance = engine::distance(me, foeFeet);
  bool ownMoving = agent && level(agent->velocity()).length() > kMovingSpeed;
  if (ownMoving || level(fight_.foeVelocity).length() > 1.0f || !seesPlayer) fight_.aimSince = now;

  bool hurtLately = now - fight_.hurtAt < 3;
  if (animator) {
    animator->setBool("Hunt", true);
    animator->setBool("Shoot", seesPlayer && distance <= shootRange);
    animator->setBool("Crouch", fight_.cover && now >= fight_.peekUntil && level(*fight_.cover - me).length() < 0.6f);
  }
  if (!seesPlayer) {
    if (flank(eye, now) || throwGrenade(eye, now)) return;
    search(now);
    return;
  }
  standAndFight(eye, now, distance);
  (void)hurtLately;
}

// Its foe out of sight: to where it was last seen or heard, then about there.
void NpcBrain::search(double now) {
  if (!fight_.memory) return;
  Vec3 me = transform().position();
  if (fight_.cover && now - fight_.hiddenSince < 3) return;  // holds its cover a moment first
  releaseCover();
  if (level(*fight_.memory - me).length() > 2.5f) {
    walkTo(*fight_.memory, 1);
    return;
  }
  if (now < fight_.searchAt) return;
  fight_.searchAt = now + 3;
  auto* nav = engine().service<engine::Navigation>();
  const engine::NavMesh* mesh = nav ? nav->mesh() : nullptr;
  if (!mesh) return;
  engine::Random& r = engine().random();
  Vec3 about = *fight_.memory + Vec3{r.range(-7, 7), 0, r.range(-7, 7)};
  if (auto p = mesh->nearestPoint(about, 3)) walkTo(*p, 0.5f);
}

void NpcBrain::standAndFight(Vec3 eye, double now, float distance) {
  Vec3 me = transform().position();
  Vec3 target = foe->transform.position() + Vec3::up() * kChest;
  bool hurtLately = now - fight_.hurtAt < 3;
  bool underFire = hurtLately || (player_ && foe.get() == playerTransform.get() && player_->inventory &&
                                  player_->inventory->currentCarried() &&
                                  player_->inventory->currentCarried()->noisyShot() && distance < shootRange);
  if (rushes) {
    walkTo(foe->transform.position(), kRushStop);
  } else if (fight_.cover) {
    Vec3 spot = *fight_.cover;
    bool there = level(spot - me).length() < 0.6f;
    if (!there) {
      walkTo(spot, 0.1f);
    } else {
      if (agent) agent->isStopped = true;
      // Flanked: the foe sees the spot's low side. Another spot, then.
      Vec3 low = spot + Vec3::up() * kCrouchEye;
      Vec3 toFoe = target - low;
      if (engine::dot(level(toFoe).normalized(), fight_.coverFacing) < 0.2f) {
        releaseCover();
        seekCover(eye, now);
        return;
      }
      // Peeks and fires; ducks to reload and between peeks.
      bool reloading = now < fight_.reloadedAt;
      if (now >= fight_.peekUntil && now >= fight_.duckUntil && !reloading) {
        fight_.peekUntil = now + kPeekSeconds;
        fight_.duckUntil = fight_.peekUntil + kDuckSeconds;
      }
      if (now >= fight_.peekUntil) return;  // ducked
    }
  } else if (!holdsPost) {
    // Under fire and hurt, to cover; else keep its range, stepping aside now and then.
    if (usesCover && underFire && seekCover(eye, now)) return;
    if (distance > shootRange * 0.85f) {
      walkTo(foe->transform.position(), shootRange * 0.6f);
    } else if (now >= fight_.sidestepAt) {
      engine::Random& r = engine().random();
      fight_.sidestepAt = now + r.range(2.0f, 4.0f);
      Vec3 side = engine::cross(Vec3::up(), level(target - eye).normalized());
      Vec3 step = me + side * r.range(-3.5f, 3.5f);
      auto* nav = engine().service<engine::Navigation>();
      const engine::NavMesh* mesh = nav ? nav->mesh() : nullptr;
      if (auto p = mesh ? mesh->nearestPoint(step, 1.5f) : std::nullopt) walkTo(*p, 0.2f);
    }
  }
  Vec3 flat = level(target - eye);
  if (flat.lengthSquared() > 1e-6f && !(agent && level(agent->velocity()).length() > kMovingSpeed))
    transform().setRotation(engine::Quat::lookRotation(flat.normalized()));
  if (distance <= shootRange) fireWhenReady(eye, target, now);
}

// Cover about it that hides it from its foe and does not take it much farther from him, held by
// no other; while its squadmates are on the move it keeps firing instead.
bool NpcBrain::seekCover(Vec3 eye, double now) {
  if (!usesCover || holdsPost || rushes || !foe) return false;
  auto* cover = engine().service<engine::Cover>();
  auto* physics = engine().service<engine::PhysicsWorld>();
  if (!cover || !physics) return false;
  int mates = 0, moving = 0;
  for (const engine::Ref<NpcBrain>& ref : awake) {
    const NpcBrain* b = ref.get();
    if (!b || b == this || b->friendly || !squadmates(*this, *b) || !b->huntPlayer) continue;
    ++mates;
    if (b->agent && level(b->agent->velocity()).length() > kMovingSpeed) ++moving;
  }
  if (mates > 0 && moving * 2 >= mates + 1) return false;
  Vec3 me = transform().position(), foeFeet = foe->transform.position();
  Vec3 foeChest = foeFeet + Vec3::up() * kChest;
  float now2foe = engine::distance(me, foeFeet);
  std::span<engine::CoverSpot> spots = cover->near(me, kCoverSearch);
  std::sort(spots.begin(), spots.end(), [&](const engine::CoverSpot& a, const engine::CoverSpot& b) {
    return engine::distance(a.position, me) < engine::distance(b.position, me);
  });
  int tried = 0;
  for (const engine::CoverSpot& s : spots) {
    if (tried >= 12) break;
    Vec3 toFoe = level(foeFeet - s.position);
    float d = toFoe.length();
    // Facing the foe across its solid, near enough to fire from, no farther than a short detour.
    if (d < 4 || d > shootRange || d > now2foe + kCoverDetour) continue;
    if (engine::dot(toFoe / d, s.facing) < 0.5f) continue;
    bool taken = false;
    for (const engine::Ref<NpcBrain>& ref : awake) {
      const NpcBrain* b = ref.get();
      if (b && b != this && b->fight_.cover && engine::distance(*b->fight_.cover, s.position) < kSpotApart) taken = true;
    }
    if (taken) continue;
    ++tried;
    // Hidden there: the foe's line to the crouching body is blocked.
    Vec3 low = s.position + Vec3::up() * kCrouchEye;
    Vec3 dir = foeChest - low;
    float len = dir.length();
    auto hit = physics->raycast(low, dir / len, len, kWorld);
    if (!hit) continue;
    fight_.cover = s.position;
    fight_.coverFacing = s.facing;
    fight_.coverSince = now;
    fight_.peekUntil = fight_.duckUntil = 0;
    walkTo(s.position, 0.1f);
    (void)eye;
    return true;
  }
  return false;
}

// A foe who stays hidden from it (behind one thing) is come at from the side: one of a squad at a
// time walks to where a clear line to the place he hides opens.
bool NpcBrain::flank(Vec3 eye, double now) {
  if (holdsPost || fight_.hiddenSince < 0 || !fight_.memory || now - fight_.hiddenSince < flankAfter) return false;
  if (fight_.flankGoal) {
    if (level(*fight_.flankGoal - transform().position()).length() < 1.0f) {
      fight_.flankGoal.reset();
      fight_.hiddenSince = now;  // there and still nothing: searched as any lost foe
      return false;
    }
    fight_.memoryTime = std::max(fight_.memoryTime, now - memorySeconds * 0.5);
    return true;
  }
  for (const engine::Ref<NpcBrain>& ref : awake) {
    const NpcBrain* b = ref.get();
    if (b && b != this && squadmates(*this, *b) && b->fight_.flankGoal) return false;
  }
  auto* nav = engine().service<engine::Navigation>();
  auto* physics = engine().service<engine::PhysicsWorld>();
  const engine::NavMesh* mesh = nav ? nav->mesh() : nullptr;
  if (!mesh || !physics) return false;
  Vec3 hidden = *fight_.memory + Vec3::up() * kChest;
  Vec3 me = transform().position();
  Vec3 from = level(me - *fight_.memory).normalized();
  std::optional<Vec3> best;
  float bestCost = 1e9f;
  for (float radius : {9.0f, 14.0f})
    for (int k = 1; k < 12; ++k) {
      // Round from the side it stands on, both ways.
      float a = static_cast<float>((k + 1) / 2) * 0.42f * (k % 2 ? 1.0f : -1.0f);
      Vec3 way{from.x * std::cos(a) - from.z * std::sin(a), 0, from.x * std::sin(a) + from.z * std::cos(a)};
      auto p = mesh->nearestPoint(*fight_.memory + way * radius, 2);
      if (!p) continue;
      Vec3 look = *p + Vec3::up() * eyeHeight;
      Vec3 dir = hidden - look;
      float len = dir.length();
      if (len < 1) continue;
      auto hit = physics->raycast(look, dir / len, len - 0.6f, kWorld);
      if (hit) continue;
      float cost = engine::distance(*p, me);
      if (cost < bestCost) {
        bestCost = cost;
        best = p;
      }
    }
  (void)eye;
  if (!best) return false;
  releaseCover();
  fight_.flankGoal = best;
  walkTo(*best, 0.3f);
  return true;
}

// A grenade lobbed to where the hidden foe was last seen.
bool NpcBrain::throwGrenade(Vec3 eye, double now) {
  if (grenades <= 0 || fight_.hiddenSince < 0 || !fight_.memory || now - fight_.hiddenSince < 3 ||
      now < fight_.grenadeAt)
    return false;
  Vec3 to = *fight_.memory - eye;
  float d = level(to).length();
  if (d < 6 || d > grenadeRange) return false;
  ObjectPool* pool = ObjectPool::of(engine());
  SceneObject* copy = pool ? pool->spawn(kGrenadePool, eye + level(to).normalized() * 0.6f, {}) : nullptr;
  if (!copy) return false;
  fight_.grenadeAt = now + 6;
  --grenades;
  if (auto* g = copy->get<GrenadeProjectile>()) {
    g->thrownByPlayer = false;
    g->blastDamage = kGrenadeDamage;
    g->fuseTime = kGrenadeFlight + 0.6f;
  }
  if (auto* body = copy->get<engine::Rigidbody>()) {
    // Over in a set time, whatever the distance: across at d / t, up enough to come down there.
    float g = 9.81f;
    Vec3 v = level(to) / kGrenadeFlight;
    v.y = (to.y + 0.5f * g * kGrenadeFlight * kGrenadeFlight) / kGrenadeFlight;
    body->setVelocity(v);
  }
  if (animator) animator->setTrigger("Throw");
  return true;
}

}  // namespace kit
