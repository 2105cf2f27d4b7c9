// The running scene's physics: colliders and rigid bodies on Bullet, stepped with the fixed
// updates, casts against them, trigger contacts and pairs of colliders that ignore each other.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Math.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Component;
class Rigidbody;

// Told of the colliders the world takes in (at the next step, cast or frame end): joined, moved,
// reshaped, re-layered, refreshed, or a body above them come or gone; and of those that left. Each
// collider carries a number the watcher keeps for it, 0 until the watcher sets one.
class ColliderWatcher {
 public:
  virtual ~ColliderWatcher() = default;
  // `moveOnly`: its object (or a parent) moved and nothing else changed.
  virtual void colliderChanged(Collider& c, std::uint32_t& mark, bool moveOnly) = 0;
  virtual void colliderLeft(Collider& c, std::uint32_t& mark) = 0;
};

class PhysicsWorld : public EngineService {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void physicsStep(Engine&, float dt) override;
  void sceneChanged(Engine&) override;
  // Brings Bullet up to date with the frame's moves, so that casts between frames change nothing.
  void frameDone(Engine&) override;

  // The closest hit along the cast among colliders on the mask's layers; trigger volumes count.
  // A cast that starts inside a collider does not hit that collider.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask);
  std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       LayerMask mask);
  std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, LayerMask mask);

  // No contact and no trigger between the two while both stay enabled. Disabling either forgets it.
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);

  // Takes in what joined, left, moved or changed since, as a cast does first.
  void bringUpToDate();
  // One watcher at a time; null for none.
  void watch(ColliderWatcher* watcher);

  // How many Bullet objects each step walks: the bodies and the colliders that move with them.
  // Colliders without a body are not among them, however many a map places.
  int steppedObjects() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend struct BulletAccess;
  struct Impl;

  // The world of the component's engine; logs once when the engine has none.
  static PhysicsWorld* of(Component& c);
  void add(Collider& c);
  void remove(Collider& c);
  void refresh(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);

  std::unique_ptr<Impl> impl_;
};

// Adds the physics service to the engine; the app and the tests call it once, before any scene.
PhysicsWorld& addPhysics(Engine& engine);

}  // namespace engine
