// The capsule collider's solid and fields: the scale along its axis stretches the height, the
// larger of the other two the radius.
#include "platform/engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Registry.h"

namespace engine {

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
  describeCommon(d);
  d.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape(Vec3 s) const {
  const float axes[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
  ColliderShape out = placed(ColliderShape::Kind::Capsule, s);
  out.axis = std::clamp(direction, 0, 2);
  out.radius = std::abs(radius) * std::max(axes[(out.axis + 1) % 3], axes[(out.axis + 2) % 3]);
  out.height = std::abs(height) * axes[out.axis];
  return out;
}

}  // namespace engine
