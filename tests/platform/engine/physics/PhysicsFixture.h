// A test engine with physics, and short ways to place colliders and bodies in its scene.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "support/Harness.h"

namespace physics_test {

inline void expectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

constexpr engine::LayerMask kAll{~0u};

class PhysicsFixture : public ::testing::Test {
 protected:
  harness::Harness h{0.02f};
  engine::PhysicsWorld& physics = engine::addPhysics(h.engine());

  engine::SceneObject& object(const std::string& name, engine::Vec3 at, int layer = 0,
                              engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = h.engine().createObject(name, parent);
    o.layer = layer;
    o.transform.setPosition(at);
    return o;
  }
  engine::BoxCollider& box(const std::string& name, engine::Vec3 at, engine::Vec3 size, int layer = 0) {
    auto& c = object(name, at, layer).add<engine::BoxCollider>();
    c.size = size;
    return c;
  }
  engine::SphereCollider& sphere(const std::string& name, engine::Vec3 at, float radius, int layer = 0) {
    auto& c = object(name, at, layer).add<engine::SphereCollider>();
    c.radius = radius;
    return c;
  }
  // The name of what the ray along +z from `from` strikes first, or "" on a miss.
  std::string struckAlongZ(engine::Vec3 from, engine::LayerMask mask = kAll) {
    auto hit = physics.raycast(from, {0, 0, 1}, 100, mask);
    return hit ? hit->collider->object().name : "";
  }
};

}  // namespace physics_test
