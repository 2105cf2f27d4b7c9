// What a cast struck: the point, the surface normal there, how far along the cast, and what was hit.
#pragma once

#include "platform/engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Valid for the frame it was made in: the pointers are not kept across frames.
struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
  Transform* transform = nullptr;  // the body's transform when there is one, else the collider's
  bool isTrigger = false;
};

}  // namespace engine
