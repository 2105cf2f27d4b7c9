// A box collider: an oriented box of the given size around its centre.
#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::one();

  static void describe(Describe<BoxCollider>& d);
  ColliderShape shape(Vec3 lossyScale) const override;
};

}  // namespace engine
