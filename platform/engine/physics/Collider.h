// Base of the box, sphere and capsule colliders: a solid of the object that casts hit and that
// meets other solids, or a trigger volume that reports what enters it.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct ColliderEntry;
}

// A collider's solid in its object's space, the object's world scale already applied.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 center;
  Vec3 halfExtents;  // box
  float radius = 0;  // sphere, capsule
  float height = 0;  // capsule, caps included
  int axis = 1;      // capsule: 0 x, 1 y, 2 z
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
 public:
  Vec3 center;
  bool isTrigger = false;

  void onEnable() override;
  void onDisable() override;

  // The world reads the size, centre, trigger flag and the object's layer when the collider joins
  // and whenever its object (or a parent) moves; after changing one of them on a collider that stays
  // put, call this, and the next cast or step reads them.
  void refresh();

  virtual ColliderShape shape(Vec3 lossyScale) const = 0;

 protected:
  // A solid of that kind around the centre, scaled; the caller sets its size.
  ColliderShape placed(ColliderShape::Kind kind, Vec3 lossyScale) const {
    ColliderShape out;
    out.kind = kind;
    out.center = scale(center, lossyScale);
    return out;
  }
  template <class T>
  static void describeCommon(Describe<T>& d) {
    d.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
  }

 private:
  friend class PhysicsWorld;
  // Set while the world holds the collider; a copy starts outside it.
  struct Link {
    Link() = default;
    Link(const Link&) : Link() {}
    Link& operator=(const Link&) = delete;
    PhysicsWorld* world = nullptr;
    detail::ColliderEntry* entry = nullptr;
  };
  Link link_;
};

}  // namespace engine
