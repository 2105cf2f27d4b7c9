// The Bullet world behind a PhysicsWorld, for the benchmarks that measure the engine against it.
// Nothing else includes this header.
#pragma once

class btCollisionWorld;

namespace engine {

class PhysicsWorld;

struct BulletAccess {
  static btCollisionWorld& world(PhysicsWorld& physics);
};

}  // namespace engine
