// Enemies noticing, hunting and shooting the player.
#include "platform/kit/NpcBrain.h"

#include <cmath>

#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

using engine::Vec3;

void NpcBrain::onCreate() {
  if (!agent) agent = get<engine::NavAgent>();
  if (!animator) animator = getInChildren<engine::Animator>();
  // Each brain looks around at its own moment, so a crowd does not think in the same frame.
  nextThink_ = time().time + engine().random().range(0.0f, thinkInterval);
}

void NpcBrain::alert(Vec3, engine::SceneObject*) {
  heardPlayer = true;
  huntPlayer = true;
}

void NpcBrain::onUpdate() {
  if (!playerTransform) {
    auto players = engine().findWithTag("Player");
    if (players.empty()) return;
    playerTransform = players.front();
  }
  if (!player_ || &player_->object() != playerTransform.get())
    player_ = playerTransform->getInParent<PlayerController>();
  if (player_ && player_->dead) {
    huntPlayer = seesPlayer = false;
    if (agent) agent->isStopped = true;
    return;
  }
  Vec3 eye = transform().position() + Vec3::up() * eyeHeight;
  Vec3 target = playerTransform->transform.position() + Vec3::up() * 1.2f;
  double now = time().time;
  if (now >= nextThink_) {
    nextThink_ = now + thinkInterval;
    look(eye, target);
  }
  float distanceToPlayer = engine::distance(transform().position(), playerTransform->transform.position());
  if (huntPlayer && distanceToPlayer > attackRange) huntPlayer = heardPlayer = false;
  if (animator) {
    animator->setBool("Hunt", huntPlayer);
    animator->setBool("Shoot", huntPlayer && seesPlayer && distanceToPlayer <= shootRange);
  }
  if (!huntPlayer) return;
  bool inRange = seesPlayer && distanceToPlayer <= shootRange;
  if (agent) {
    agent->speed = huntSpeed;
    agent->stoppingDistance = shootRange * 0.5f;
    agent->isStopped = inRange;
    if (!inRange) agent->setDestination(playerTransform->transform.position());
  }
  if (!inRange) return;
  Vec3 flat = target - eye;
  flat.y = 0;
  if (flat.lengthSquared() > 1e-6f) transform().setRotation(engine::Quat::lookRotation(flat));
  if (now >= nextShot_) {
    nextShot_ = now + shotInterval;
    shoot(eye, target);
  }
}

void NpcBrain::look(Vec3 eye, Vec3 target) {
  Vec3 toPlayer = target - eye;
  float d = toPlayer.length();
  // A loud shot within hearing turns it on the player.
  CarriedWeapon* w = player_ && player_->inventory ? player_->inventory->currentCarried() : nullptr;
  if (w && w->noisyShot() && d <= listenRange) heardPlayer = true;
  seesPlayer = false;
  bool ahead = huntPlayer || dot(transform().forward(), toPlayer.normalized()) >=
                                 std::cos(fieldOfView * 0.5f * engine::kDeg2Rad);
  engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
  if (physics && d <= sightRange && ahead) {
    auto hit = physics->raycast(eye, toPlayer / d, d + 0.5f, sightMask);
    seesPlayer =
        hit && hit->collider && hit->collider->object().getInParent<PlayerController>() == player_.get();
  }
  if (seesPlayer || heardPlayer) huntPlayer = true;
}

void NpcBrain::shoot(Vec3 eye, Vec3 target) {
  engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
  if (animator) animator->setTrigger("Fire");
  if (auto* gun = get<engine::AudioSource>(); gun && gun->clip) gun->playOneShot(gun->clip);
  if (!physics || !player_) return;
  engine::Random& r = engine().random();
  Vec3 dir = (target - eye).normalized();
  dir = (dir + Vec3{r.range(-shotSpread, shotSpread), r.range(-shotSpread, shotSpread),
                    r.range(-shotSpread, shotSpread)})
            .normalized();
  auto hit = physics->raycast(eye, dir, shootRange * 1.5f, sightMask);
  if (hit && hit->collider && hit->collider->object().getInParent<PlayerController>() == player_.get())
    player_->applyDamage(shotDamage);
}

void NpcBrain::describe(engine::Describe<NpcBrain>& d) {
  d.field("playerTransform", &NpcBrain::playerTransform)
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
      .field("heardPlayer", &NpcBrain::heardPlayer)
      .field("seesPlayer", &NpcBrain::seesPlayer)
      .field("huntPlayer", &NpcBrain::huntPlayer)
      .field("agent", &NpcBrain::agent)
      .field("animator", &NpcBrain::animator);
}

}  // namespace kit
