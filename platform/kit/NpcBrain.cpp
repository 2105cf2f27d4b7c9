// Characters noticing, hunting and shooting their foes; the friendly one following the player.
#include "platform/kit/NpcBrain.h"

#include <cmath>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float kTargetHeight = 1.2f;  // where on a body a brain looks and shoots
constexpr int kSelfPasses = 4;
constexpr float kKeepFoe = 1000;  // metres nearer the foe it fights counts, when choosing again

// Walks up the parents, so a collider on a limb counts as part of the character; the root itself
// counts too.
bool within(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// Null for an object without NpcHealth, a dead one or an inactive one. The player's death is read
// from PlayerController instead, so onUpdate leaves the player out before asking this.
NpcHealth* living(const SceneObject& o) {
  auto* health = o.get<NpcHealth>();
  return health && !health->dead && o.activeInHierarchy() ? health : nullptr;
}

// The friendly ones among the awake brains, gathered once a frame: every enemy that looks around
// reads them, and a crowd of enemies must not walk the whole crowd each. Gathered again when a brain
// wakes or sleeps, in another engine, or in the next frame (`friendly` may have changed).
struct FriendsAwake {
  std::vector<engine::Ref<NpcBrain>> brains;
  std::uint64_t generation = 0;
  const engine::Engine* engine = nullptr;
  std::int64_t frame = -1;
};
FriendsAwake friendsAwake;
// Starts at 1 while the cache starts at 0, so the first call gathers.
std::uint64_t awakeGeneration = 1;  // counts the changes of NpcBrain::awake

// The reference is to the shared cache. A brain waking or sleeping during a caller's loop only
// raises the counter; the vector changes at the next call.
const std::vector<engine::Ref<NpcBrain>>& friendsAwakeIn(const engine::Engine& engine) {
  FriendsAwake& f = friendsAwake;
  if (f.generation != awakeGeneration || f.engine != &engine || f.frame != engine.time().frameCount) {
    f.brains.clear();
    for (const engine::Ref<NpcBrain>& ref : NpcBrain::awake)
      if (ref && ref->friendly) f.brains.push_back(ref);
    f.generation = awakeGeneration;
    f.engine = &engine;
    f.frame = engine.time().frameCount;
  }
  return f.brains;
}

}  // namespace

std::vector<engine::Ref<NpcBrain>> NpcBrain::awake;

void NpcBrain::onEnable() {
  // Shown hunting (a wave): sent at the player, it is told where he is.
  if (soldierFight && huntPlayer && !friendly) fight_.sent = true;
  awake.emplace_back(this);
  ++awakeGeneration;
}

void NpcBrain::onDisable() {
  // Also drops entries whose brain is already gone.
  std::erase_if(awake, [this](const engine::Ref<NpcBrain>& b) { return !b || b.get() == this; });
  ++awakeGeneration;
}

void NpcBrain::onCreate() {
  if (!agent) agent = get<engine::NavAgent>();
  if (!animator) animator = getInChildren<engine::Animator>();
  // Each brain looks around at its own moment, so a crowd does not think in the same frame.
  nextThink_ = time().time + engine().random().range(0.0f, thinkInterval);
}

void NpcBrain::alert(Vec3 from, SceneObject*) {
  heardPlayer = true;
  huntPlayer = true;
  if (soldierFight) {
    fight_.hurtAt = time().time;
    remember(playerTransform ? playerTransform->transform.position() : from, time().time);
  }
}

bool NpcBrain::findPlayer() {
  if (!playerTransform) {
    auto players = engine().findWithTag("Player");
    if (players.empty()) return false;
    playerTransform = players.front();
  }
  // Looks the controller up again when playerTransform names another object. It may stay null, so
  // users of player_ test it.
  if (!player_ || &player_->object() != playerTransform.get())
    player_ = playerTransform->getInParent<PlayerController>();
  return true;
}

void NpcBrain::onUpdate() {
  if (!findPlayer()) return;
  bool playerDead = player_ && player_->dead;
  if (!friendly && playerDead && (!foe || foe.get() == playerTransform.get())) {
    huntPlayer = seesPlayer = false;
    if (agent) agent->isStopped = true;
    return;
  }
  Vec3 eye = transform().position() + Vec3::up() * eyeHeight;
  double now = time().time;
  if (now >= nextThink_) {
    nextThink_ = now + thinkInterval;
    look(eye);
  }
  // A foe that fell since the last look is no foe.
  if (foe && foe.get() != playerTransform.get() && !living(*foe)) {
    foe = nullptr;
    huntPlayer = seesPlayer = false;
  }
  if (!foe) foe = friendly ? nullptr : playerTransform.get();
  if (!foe) {
    if (soldierFight) fightAsFriend(eye, now, 0);
    else follow();
    return;
  }
  Vec3 target = foe->transform.position() + Vec3::up() * kTargetHeight;
  float distanceToFoe = engine::distance(transform().position(), foe->transform.position());
  if (huntPlayer && distanceToFoe > attackRange) {
    if (soldierFight) forget();
    huntPlayer = heardPlayer = false;
  }
  if (soldierFight) {
    if (friendly)
      fightAsFriend(eye, now, distanceToFoe);
    else if (huntPlayer)
      fight(eye, now);
    else if (animator)
      animator->setBool("Hunt", false);
    return;
  }
  if (animator) {
    animator->setBool("Hunt", huntPlayer);
    animator->setBool("Shoot", huntPlayer && seesPlayer && distanceToFoe <= shootRange);
  }
  if (!huntPlayer) {
    if (friendly) follow();
    return;
  }
  bool inRange = seesPlayer && distanceToFoe <= shootRange;
  if (agent) {
    agent->speed = huntSpeed;
    agent->stoppingDistance = shootRange * 0.5f;
    agent->isStopped = inRange;
    if (!inRange) agent->setDestination(foe->transform.position());
  }
  if (!inRange) return;
  Vec3 flat = target - eye;
  flat.y = 0;
  if (flat.lengthSquared() > 1e-6f) transform().setRotation(engine::Quat::lookRotation(flat));
  if (now >= nextShot_) {
    nextShot_ = now + shotInterval;
    shoot(eye, target, shotSpread);
  }
}

void NpcBrain::look(Vec3 eye) {
  if (friendly)
    lookForEnemies(eye);
  else
    lookForFriends(eye);
}

bool NpcBrain::inView(Vec3 toTarget) const {
  // A hunter looks all about; a friendly soldier only ahead, where it faces.
  return (huntPlayer && !(friendly && soldierFight)) ||
         dot(transform().forward(), toTarget.normalized()) >= std::cos(fieldOfView * 0.5f * engine::kDeg2Rad);
}

// dir must be of unit length, as the callers make it, because length is measured along it. Without
// a physics world nothing is ever seen or hit.
std::optional<engine::RaycastHit> NpcBrain::castPastSelf(Vec3 from, Vec3 dir, float length) const {
  engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
  if (!physics) return std::nullopt;
  for (int pass = 0; pass < kSelfPasses; ++pass) {
    auto hit = physics->raycast(from, dir, length, sightMask);
    if (!hit || !hit->collider || !within(hit->collider->object(), object())) return hit;
    // Its own body: look on from just past it.
    from = hit->point + dir * 0.01f;
    // Keeps the far end in place: a line of 10 that meets its own arm at 0.3 goes on from 0.31
    // with 9.69 left.
    length -= hit->distance + 0.01f;
  }
  return std::nullopt;
}

// A soldier's bullet does to a body part what the player's does: a head takes ten times a hand.
float NpcBrain::partMultiplier(const engine::RaycastHit& hit) const {
  if (!soldierFight || !hit.collider) return 1;
  auto* part = hit.collider->object().get<HitBox>();
  return part ? part->damageMultiplier : 1;
}

bool NpcBrain::struckFoe(const std::optional<engine::RaycastHit>& hit, const SceneObject& target) const {
  return hit && hit->collider && within(hit->collider->object(), target);
}

// An enemy: the player by sight or sound; a friendly character it sees nearer than the player
// (or when the player is out of sight) draws its fire instead.
void NpcBrain::lookForFriends(Vec3 eye) {
  Vec3 toPlayer = playerTransform->transform.position() + Vec3::up() * kTargetHeight - eye;
  float d = toPlayer.length();
  // A loud shot within hearing turns it on the player.
  CarriedWeapon* w = player_ && player_->inventory ? player_->inventory->currentCarried() : nullptr;
  if (w && w->noisyShot() && d <= listenRange) heard(playerTransform->transform.position());
  bool playerSeen = !(player_ && player_->dead) && d > 0 && d <= sightRange && inView(toPlayer) &&
                    struckFoe(castPastSelf(eye, toPlayer / d, d + 0.5f), *playerTransform);
  SceneObject* nearest = nullptr;
  // A soldier keeps to the player it sees; a friend draws its fire only while he is out of sight.
  float nearestDistance = playerSeen ? (soldierFight ? 0 : d) : sightRange;
  for (const engine::Ref<NpcBrain>& ref : friendsAwakeIn(engine())) {
    if (!ref) continue;
    NpcBrain& other = *ref;
    if (!other.friendly || !living(other.object())) continue;
    Vec3 to = other.transform().position() + Vec3::up() * kTargetHeight - eye;
    float far = to.length();
    if (far <= 0 || far >= nearestDistance || !inView(to)) continue;
    if (!struckFoe(castPastSelf(eye, to / far, far + 0.5f), other.object())) continue;
    nearest = &other.object();
    nearestDistance = far;
  }
  foe = nearest ? nearest : playerTransform.get();
  seesPlayer = nearest || playerSeen;
  if (seesPlayer || heardPlayer) huntPlayer = true;
}

// A friendly character: the nearest living enemy in sight.
// The nearest enemy in sight; a friendly soldier keeps to the one it fights while it sees him.
void NpcBrain::lookForEnemies(Vec3 eye) {
  SceneObject* nearest = nullptr;
  float best = 1e9f;
  for (const engine::Ref<NpcBrain>& ref : awake) {
    NpcBrain& other = *ref;
    if (other.friendly || !living(other.object())) continue;
    Vec3 to = other.transform().position() + Vec3::up() * kTargetHeight - eye;
    float far = to.length();
    float score = far;
    if (soldierFight && foe.get() == &other.object()) score -= kKeepFoe;
    if (far <= 0 || far >= sightRange || score >= best || (soldierFight && !inView(to))) continue;
    if (!struckFoe(castPastSelf(eye, to / far, far + 0.5f), other.object())) continue;
    nearest = &other.object();
    best = score;
  }
  foe = nearest;
  seesPlayer = huntPlayer = nearest != nullptr;
}

void NpcBrain::follow() {
  if (!agent || !playerTransform) return;
  agent->isStopped = false;
  // Has to be set again each time, because a hunt leaves half of shootRange here.
  agent->stoppingDistance = followDistance;
  agent->setDestination(playerTransform->transform.position());
}

void NpcBrain::shoot(Vec3 eye, Vec3 target, float spread) {
  if (animator) animator->setTrigger("Fire");
  if (auto* gun = get<engine::AudioSource>(); gun && gun->clip) gun->playOneShot(gun->clip);
  // The companion's shots are heard as the player's are: enemies within hearing turn on the pair.
  if (friendly)
    for (const engine::Ref<NpcBrain>& ref : awake)
      if (!ref->friendly && engine::distance(ref->transform().position(), eye) <= ref->listenRange)
        ref->heard(eye);
  engine::Random& r = engine().random();
  Vec3 dir = (target - eye).normalized();
  dir = (dir + Vec3{r.range(-spread, spread), r.range(-spread, spread), r.range(-spread, spread)}).normalized();
  auto hit = castPastSelf(eye, dir, shootRange * 1.5f);
  if (!foe || !struckFoe(hit, *foe)) return;
  if (auto* player = foe->getInParent<PlayerController>())
    player->applyDamage(shotDamage, eye);
  else if (NpcHealth* health = living(*foe))
    health->applyDamage(shotDamage * partMultiplier(*hit), dir, eye, &object(), false, false);
}

void NpcBrain::describe(engine::Describe<NpcBrain>& d) {
  d.field("playerTransform", &NpcBrain::playerTransform)
      .field("friendly", &NpcBrain::friendly)
      .field("followDistance", &NpcBrain::followDistance)
      .field("shootRange", &NpcBrain::shootRange)
      .field("attackRange", &NpcBrain::attackRange)
      .field("listenRange", &NpcBrain::listenRange)
      .field("sightRange", &NpcBrain::sightRange)
      .field("fieldOfView", &NpcBrain::fieldOfView)
      .field("eyeHeight", &NpcBrain::eyeHeight)
      .field("sightMask", &NpcBrain::sightMask)
      .field("thinkInterval", &NpcBrain::thinkInterval)
      .field("shotDamage", &NpcBrain::shotDamage)
      .field("shotInterval", &NpcBrain::shotInterval)
      .field("shotSpread", &NpcBrain::shotSpread)
      .field("huntSpeed", &NpcBrain::huntSpeed)
      .field("soldierFight", &NpcBrain::soldierFight)
      .field("memorySeconds", &NpcBrain::memorySeconds)
      .field("reactionTime", &NpcBrain::reactionTime)
      .field("settleTime", &NpcBrain::settleTime)
      .field("settledSpread", &NpcBrain::settledSpread)
      .field("moveSpread", &NpcBrain::moveSpread)
      .field("fightingAtOnce", &NpcBrain::fightingAtOnce)
      .field("magazine", &NpcBrain::magazine)
      .field("reloadTime", &NpcBrain::reloadTime)
      .field("rushes", &NpcBrain::rushes)
      .field("holdsPost", &NpcBrain::holdsPost)
      .field("usesCover", &NpcBrain::usesCover)
      .field("grenades", &NpcBrain::grenades)
      .field("grenadeRange", &NpcBrain::grenadeRange)
      .field("flankAfter", &NpcBrain::flankAfter)
      .field("heardPlayer", &NpcBrain::heardPlayer)
      .field("seesPlayer", &NpcBrain::seesPlayer)
      .field("huntPlayer", &NpcBrain::huntPlayer)
      .field("foe", &NpcBrain::foe)
      .field("agent", &NpcBrain::agent)
      .field("animator", &NpcBrain::animator);
}

}  // namespace kit
