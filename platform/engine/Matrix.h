// Column-major 4×4 matrices for the engine's left-handed world (x right, y up, z forward): object to
// world transforms, skinning matrices, and what the shaders take.
#pragma once

#include <array>

#include "platform/engine/Math.h"

namespace engine {

struct Mat4 {
  std::array<float, 16> m{};  // column-major: m[column * 4 + row]

  static Mat4 identity();
  const float* data() const { return m.data(); }
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  friend bool operator==(const Mat4&, const Mat4&) = default;

  Vec3 transformPoint(Vec3 p) const;
};

// Object to world: translate, rotate, scale.
Mat4 modelMatrix(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace engine
