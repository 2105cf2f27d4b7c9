// A collider's solid placed in the world, as the box round it: what the navigation mesh is built from
// and what the content check measures overlaps with.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/physics/Collider.h"

namespace engine {

struct Solid {
  ColliderShape shape;  // scale applied
  Vec3 position;        // of the collider's object
  Quat rotation;
  friend bool operator==(const Solid&, const Solid&) = default;

  // The box's centre and half sizes along its own axes; spheres and capsules count as the boxes round them.
  Vec3 center() const { return position + rotation * shape.center; }
  Vec3 halfExtents() const;
  bool contains(Vec3 point) const;
};

// Where the collider is now.
Solid solidOf(const Collider& collider);

// How far two solids' boxes overlap: the shortest move that parts them; 0 when they don't touch.
float overlapDepth(const Solid& a, const Solid& b);

}  // namespace engine
