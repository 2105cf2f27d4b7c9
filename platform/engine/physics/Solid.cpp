// Box forms of solids and the depth of their overlaps (separating axes).
#include "platform/engine/physics/Solid.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"

namespace engine {

// Measures solids as oriented boxes. solidOf takes scale, position and rotation from the
// collider's transform, halfExtents turns the shape into half sizes, and contains and overlapDepth
// work from those and the centre.
Vec3 Solid::halfExtents() const {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return shape.halfExtents;
    case ColliderShape::Kind::Sphere:
      return {shape.radius, shape.radius, shape.radius};
    case ColliderShape::Kind::Capsule: {
      // The height includes the round ends, so half of it can't be less than the radius: height 1
      // with radius 0.75 gives 0.75.
      const float half = std::max(shape.height * 0.5f, shape.radius);
      if (shape.axis == 0) return {half, shape.radius, shape.radius};
      if (shape.axis == 2) return {shape.radius, shape.radius, half};
      return {shape.radius, half, shape.radius};
    }
  }
  return {};
}

bool Solid::contains(Vec3 point) const {
  // Undoing the rotation lets each axis be compared on its own; a point exactly on a face counts
  // as inside.
  const Vec3 local = rotation.inverse() * (point - center()), h = halfExtents();
  return std::abs(local.x) <= h.x && std::abs(local.y) <= h.y && std::abs(local.z) <= h.z;
}

Solid solidOf(const Collider& collider) {
  const Transform& t = collider.object().transform;
  return {collider.shape(t.lossyScale()), t.position(), t.rotation()};
}

float overlapDepth(const Solid& a, const Solid& b) {
  const Vec3 axesA[3] = {a.rotation * Vec3::right(), a.rotation * Vec3::up(), a.rotation * Vec3::forward()};
  const Vec3 axesB[3] = {b.rotation * Vec3::right(), b.rotation * Vec3::up(), b.rotation * Vec3::forward()};
  const Vec3 ha = a.halfExtents(), hb = b.halfExtents();
  const float extA[3] = {ha.x, ha.y, ha.z}, extB[3] = {hb.x, hb.y, hb.z};
  const Vec3 between = b.center() - a.center();
  // Half the length the box covers along n, whichever way its axes point.
  auto radius = [](const Vec3 (&axes)[3], const float (&ext)[3], Vec3 n) {
    return ext[0] * std::abs(dot(axes[0], n)) + ext[1] * std::abs(dot(axes[1], n)) + ext[2] * std::abs(dot(axes[2], n));
  };
  float depth = INFINITY;
  auto test = [&](Vec3 n) {
    const float len = n.length();
    if (len < 1e-6f) return;  // parallel edges: their faces' axes cover it
    n = n / len;
    // Half lengths of 1 and 1 with centres 1.5 apart overlap by 0.5. A gap comes out negative and
    // stays the minimum, so one parting axis makes the result 0.
    depth = std::min(depth, radius(axesA, extA, n) + radius(axesB, extB, n) - std::abs(dot(between, n)));
  };
  for (const Vec3& n : axesA) test(n);
  for (const Vec3& n : axesB) test(n);
  for (const Vec3& u : axesA)
    for (const Vec3& v : axesB) test(cross(u, v));
  return std::max(0.0f, depth);
}

}  // namespace engine
