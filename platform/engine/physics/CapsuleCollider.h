// A capsule collider: a cylinder with round caps along one local axis, its height counting the caps.
#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // the long axis: 0 x, 1 y, 2 z

  static void describe(Describe<CapsuleCollider>& d);
  ColliderShape shape(Vec3 lossyScale) const override;
};

}  // namespace engine
