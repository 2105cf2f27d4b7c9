// The box collider's solid and fields.
#include "platform/engine/physics/BoxCollider.h"

#include <cmath>

#include "platform/engine/Registry.h"

namespace engine {

void BoxCollider::describe(Describe<BoxCollider>& d) {
  // The base class's centre and trigger flag come first.
  describeCommon(d);
  d.field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::shape(Vec3 s) const {
  ColliderShape out = placed(ColliderShape::Kind::Box, s);
  // Mirrored scales still give positive extents: size 2 at scale -3 gives 3. A zero side stays
  // zero until makeShape thickens it.
  out.halfExtents = {std::abs(size.x * s.x) / 2, std::abs(size.y * s.y) / 2, std::abs(size.z * s.z) / 2};
  return out;
}

}  // namespace engine
