// A sphere collider around its centre.
#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  static void describe(Describe<SphereCollider>& d);
  ColliderShape shape(Vec3 lossyScale) const override;
};

}  // namespace engine
