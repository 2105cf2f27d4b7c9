// The rocket launcher and its rockets.
#include "game/commando/Hazards.h"

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/ParticleSystem.h"

namespace game {

// ---- FireProjectile ------------------------------------------------------------------------------

void FireProjectile::onCreate() { invoke(&FireProjectile::InstaniateRocket, 1.0f); }

// The shot with sound is half of an endless cycle: it schedules SpawnAgain, which schedules it
// back. A call while IsOnce is set neither fires nor schedules anything.
void FireProjectile::InstaniateRocket() {
  if (IsOnce) return;
  launch(true);
  IsOnce = true;
  invoke(&FireProjectile::SpawnAgain, 2.0f);
}

void FireProjectile::SpawnAgain() {
  launch(false);
  // Cleared before the next InstaniateRocket is due, or its guard would return and the firing
  // would stop for good.
  IsOnce = false;
  invoke(&FireProjectile::InstaniateRocket, 2.0f);
}

void FireProjectile::launch(bool withSound) {
  // Without a projectile nothing is fired, yet the callers still schedule the next step. The later
  // checks each skip just their own step: a rocket still flies without its sound or its holder.
  if (!check_(*this, projectile, "projectile")) return;
  engine::Transform& t = transform();
  engine::SceneObject& rocket = engine().instantiate(*projectile.get(), t.position(), t.rotation());
  if (withSound) {
    auto* source = get<engine::AudioSource>();
    if (check_(*this, source, "AudioSource")) source->playOneShot(SpawnMissile);
  }
  engine::SceneObject* holder = engine().find("Instaniateobjects");
  if (check_(*this, holder, "the object \"Instaniateobjects\"")) rocket.transform.setParent(holder);
  // The velocity is set once, along the launcher's forward axis at this moment, so turning the
  // launcher later doesn't steer rockets already out.
  auto* body = rocket.get<engine::Rigidbody>();
  if (check_(*this, body, "the projectile's Rigidbody")) body->setVelocity(t.forward() * speed);
}

void FireProjectile::describe(engine::Describe<FireProjectile>& d) {
  d.field("projectile", &FireProjectile::projectile)
      .required()
      .field("SpawnMissile", &FireProjectile::SpawnMissile)
      .field("speed", &FireProjectile::speed)
      .field("IsOnce", &FireProjectile::IsOnce)
      .op("InstaniateRocket", &FireProjectile::InstaniateRocket)
      .op("SpawnAgain", &FireProjectile::SpawnAgain);
}

// ---- rocketscript --------------------------------------------------------------------------------

void rocketscript::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag("Blast")) return;
  engine::SceneObject* blast = object().child(0);
  if (check_(*this, blast, "the explosion (first child)")) {
    blast->setActive(true);
    if (auto* effect = blast->get<engine::ParticleSystem>()) effect->play();
  }
  // The explosion is the rocket's child and goes with it, so the removal waits a second to let it
  // show.
  invoke(&rocketscript::removeRocket, 1.0f);
}

void rocketscript::removeRocket() { engine().destroy(object()); }

}  // namespace game
