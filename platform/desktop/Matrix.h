// Column-major 4×4 matrices as the shaders take them, for the engine's left-handed world (x right,
// y up, z forward).
#pragma once

#include <array>

#include "platform/engine/Math.h"

namespace desktop {

struct Mat4 {
  std::array<float, 16> m{};  // column-major: m[column * 4 + row]

  static Mat4 identity();
  const float* data() const { return m.data(); }
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

// Object to world: translate, rotate, scale.
Mat4 modelMatrix(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
// The normals' matrix of modelMatrix (rotation over scale), as a column-major 3×3; a zero scale axis
// keeps its normals unscaled.
std::array<float, 9> normalMatrix(engine::Quat rotation, engine::Vec3 scale);
// World to view for an eye at `position` looking along its rotation's forward.
Mat4 viewMatrix(engine::Vec3 position, engine::Quat rotation);
// View to clip with the vertical field of view in degrees; view z grows forwards.
Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
// Screen pixels (origin bottom left, y up) to clip.
Mat4 screenOrtho(float width, float height);

}  // namespace desktop
