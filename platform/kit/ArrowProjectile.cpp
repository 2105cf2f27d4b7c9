// Arrows in flight.
#include "platform/kit/ArrowProjectile.h"

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/Damage.h"
#include "platform/kit/ObjectPool.h"

namespace kit {

using engine::Vec3;

// Flies a pooled arrow and works out its hits by casting along the path covered since the last
// frame. A launcher calls initialize first and sets damageAdd and velFactor afterwards, since
// initialize resets both. onUpdate then turns the arrow, passes a hit to strike and ends the
// flight, while the age counted from launchedAt_ keeps running until the arrow is released.
void ArrowProjectile::initialize() {
  if (!body) body = get<engine::Rigidbody>();
  if (body) body->setEnabled(true);
  flying = true;
  stuckIn = nullptr;
  damageAdd = 0;
  velFactor = 1;
  launchedAt_ = time().time;
  lastPosition_ = transform().position();
  if (model) model->setActive(visibleDelay <= 0);
}

void ArrowProjectile::onUpdate() {
  double age = time().time - launchedAt_;
  if (age > lifetime) {
    ObjectPool::release(object());
    return;
  }
  if (model && !model->activeSelf() && age >= visibleDelay) model->setActive(true);
  if (!flying) return;
  Vec3 now = transform().position();
  Vec3 path = now - lastPosition_;
  engine::PhysicsWorld* physics = engine().service<engine::PhysicsWorld>();
  // Steps under about 0.00001 m give no usable direction; lastPosition_ stays put, so slow
  // movement adds up until it is long enough to cast.
  if (path.lengthSquared() < 1e-10f || !physics) return;
  transform().setRotation(engine::Quat::lookRotation(path));
  // Casting over the whole step catches thin objects: at 50 m/s a 0.02 s frame covers 1 m.
  auto hit = physics->linecast(lastPosition_, now, hitMask);
  lastPosition_ = now;
  if (!hit || hit->isTrigger || !hit->collider) return;
  engine::SceneObject& struck = hit->collider->object();
  // Without a shooter, the attack is placed one step back along the flight.
  Vec3 from = shooter ? shooter->transform.position() : hit->point - path;
  strike(struck, damage + damageAdd, path, from, shooter.get(), true);
  flying = false;
  if (body) body->setEnabled(false);
  if (velFactor > 0.3f) {
    transform().setPosition(hit->point);
    transform().setParent(&struck, true);
    stuckIn = &struck;
  }
}

void ArrowProjectile::describe(engine::Describe<ArrowProjectile>& d) {
  d.field("damage", &ArrowProjectile::damage)
      .field("damageAddBase", &ArrowProjectile::damageAddBase)
      .field("damageAdd", &ArrowProjectile::damageAdd)
      .field("velFactor", &ArrowProjectile::velFactor)
      .field("poolIndex", &ArrowProjectile::poolIndex)
      .field("visibleDelay", &ArrowProjectile::visibleDelay)
      .field("lifetime", &ArrowProjectile::lifetime)
      .field("hitMask", &ArrowProjectile::hitMask)
      .field("model", &ArrowProjectile::model)
      .field("body", &ArrowProjectile::body)
      .field("shooter", &ArrowProjectile::shooter);
}

}  // namespace kit
