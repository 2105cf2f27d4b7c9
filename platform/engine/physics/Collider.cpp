// Colliders join the scene's physics world while they are enabled on an active object.
#include "platform/engine/physics/Collider.h"

#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::onEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(*this)) w->add(*this);
}

void Collider::onDisable() {
  if (link_.world) link_.world->remove(*this);
}

void Collider::refresh() {
  if (link_.world) link_.world->refresh(*this);
}

}  // namespace engine
