// Column-major 4×4 matrices as the shaders take them, for the engine's left-handed world (x right,
// y up, z forward).
#pragma once

#include <array>

#include "platform/engine/Matrix.h"

namespace desktop {

using engine::Mat4;
using engine::modelMatrix;

// The normals' matrix of modelMatrix (rotation over scale), as a column-major 3×3; a zero scale axis
// keeps its normals unscaled.
std::array<float, 9> normalMatrix(engine::Quat rotation, engine::Vec3 scale);
// World to view for an eye at `position` looking along its rotation's forward.
Mat4 viewMatrix(engine::Vec3 position, engine::Quat rotation);
// View to clip with the vertical field of view in degrees; view z grows forwards.
Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
// View to clip for a box `halfWidth` × `halfHeight` across, from `nearPlane` to `farPlane` ahead.
Mat4 orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane);
// Screen pixels (origin bottom left, y up) to clip.
Mat4 screenOrtho(float width, float height);

// The six planes of what a world-to-clip matrix shows, for telling which bounds lie wholly outside.
class Frustum {
 public:
  Frustum() = default;
  explicit Frustum(const Mat4& worldToClip);
  // The ball at `centre` of `radius` reaches into the view (or might: the test errs towards yes).
  bool sees(engine::Vec3 centre, float radius) const;
  // The ball swept from `centre` along `along` (of unit length) for `length` reaches into the view:
  // whether what the ball casts along a light's direction may fall in it (errs towards yes).
  bool seesSwept(engine::Vec3 centre, float radius, engine::Vec3 along, float length) const;

 private:
  std::array<std::array<float, 4>, 6> planes_{};  // a·x + b·y + c·z + d ≥ 0 inside, (a, b, c) of unit length
};

}  // namespace desktop
