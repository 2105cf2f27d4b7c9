// A rigid body's fields, and the velocities and forces it holds for the next physics step.
#include "platform/engine/physics/Rigidbody.h"

#include "platform/engine/Registry.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

// Holds what callers ask of the body until the next physics step: velocities are stored with a
// flag, while forces and torques add up in run_. Enabling adds the body to its engine's world and
// disabling removes it. Without an entry, forces are dropped but set velocities are still stored.
void Rigidbody::describe(Describe<Rigidbody>& d) {
  d.field("mass", &Rigidbody::mass)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}

void Rigidbody::onEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(*this)) w->add(*this);
}

void Rigidbody::onDisable() {
  if (run_.world) run_.world->remove(*this);
}

void Rigidbody::setVelocity(Vec3 v) {
  run_.velocity = v;
  run_.velocitySet = true;
}

void Rigidbody::setAngularVelocity(Vec3 v) {
  run_.angularVelocity = v;
  run_.angularVelocitySet = true;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (!run_.entry) return;
  (mode == ForceMode::Force ? run_.force : run_.impulse) += force;
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  if (!run_.entry) return;
  addForce(force, mode);
  // The arm is in world space, like the force: arm (1,0,0) with force (0,2,0) adds (0,0,2).
  Vec3 arm = position - transform().transformPoint(run_.localCenter);
  (mode == ForceMode::Force ? run_.torque : run_.angularImpulse) += cross(arm, force);
}

// Turned from body to world axes, so it can share sums with addForceAtPosition.
void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) {
  if (!run_.entry) return;
  (mode == ForceMode::Force ? run_.torque : run_.angularImpulse) += transform().rotation() * torque;
}

}  // namespace engine
