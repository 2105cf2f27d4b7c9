// A rigid body: the object's colliders move under gravity, forces and contacts (or, kinematic, with
// the object's transform), and each physics step writes the body's place back to the transform.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyEntry;
}

enum class ForceMode { Force, Impulse };

class Rigidbody : public Component {
 public:
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  float maxAngularVelocity = 7;  // radians a second

  static void describe(Describe<Rigidbody>& d);

  void onEnable() override;
  void onDisable() override;

  // As of the last physics step, or as last set.
  Vec3 velocity() const { return run_.velocity; }
  Vec3 angularVelocity() const { return run_.angularVelocity; }
  void setVelocity(Vec3 v);
  void setAngularVelocity(Vec3 v);

  // Forces wait for the next physics step; a body outside the world ignores them.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  // A torque about the body's own axes.
  void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

 private:
  friend class PhysicsWorld;
  // Play-time state; a copy starts at rest and outside the world.
  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = delete;
    Vec3 velocity, angularVelocity;
    bool velocitySet = false, angularVelocitySet = false;
    Vec3 force, torque, impulse, angularImpulse;  // held for the next step
    Vec3 localCenter;  // where forces at a point turn the body about, in the object's space
    PhysicsWorld* world = nullptr;
    detail::BodyEntry* entry = nullptr;
  };
  Run run_;
};

}  // namespace engine
