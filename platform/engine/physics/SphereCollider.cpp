// The sphere collider's solid and fields: the largest axis of the scale sets its size.
#include "platform/engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Registry.h"

namespace engine {

void SphereCollider::describe(Describe<SphereCollider>& d) {
  describeCommon(d);
  d.field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::shape(Vec3 s) const {
  ColliderShape out = placed(ColliderShape::Kind::Sphere, s);
  out.radius = std::abs(radius) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  return out;
}

}  // namespace engine
