// The presenter's matrices.
#include "platform/desktop/Matrix.h"

#include <algorithm>
#include <cmath>

namespace desktop {

using engine::Quat;
using engine::Vec3;

// Normals need the inverse transpose of rotation over scale, which is the same rotation over the
// inverse scale, so each column is a turned axis divided by its scale. A scale of (2, 1, 1) halves
// the first column. Lengths are not kept, so a normal has to be normalised after the multiply.
std::array<float, 9> normalMatrix(Quat rotation, Vec3 scale) {
  auto inverse = [](float s) { return std::abs(s) > 1e-6f ? 1.0f / s : 1.0f; };
  Vec3 axes[3] = {rotation * Vec3::right() * inverse(scale.x), rotation * Vec3::up() * inverse(scale.y),
                  rotation * Vec3::forward() * inverse(scale.z)};
  std::array<float, 9> r{};
  for (int c = 0; c < 3; ++c) {
    r[c * 3 + 0] = axes[c].x;
    r[c * 3 + 1] = axes[c].y;
    r[c * 3 + 2] = axes[c].z;
  }
  return r;
}

Mat4 viewMatrix(Vec3 position, Quat rotation) {
  // A rotation's inverse is its transpose, so the eye's axes go in as rows.
  Vec3 rows[3] = {rotation * Vec3::right(), rotation * Vec3::up(), rotation * Vec3::forward()};
  Mat4 r;
  for (int row = 0; row < 3; ++row) {
    r.m[0 * 4 + row] = rows[row].x;
    r.m[1 * 4 + row] = rows[row].y;
    r.m[2 * 4 + row] = rows[row].z;
    // Brings the eye to the origin: unrotated at (0, 0, -5) it gives m[14] = 5, so the world's
    // origin lies 5 ahead.
    r.m[3 * 4 + row] = -engine::dot(rows[row], position);
  }
  r.m[15] = 1;
  return r;
}

Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  // A camera configured into nonsense (no field of view, near behind far) still gets a usable view.
  float fov = std::clamp(fovYDegrees, 0.1f, 179.0f) * 3.14159265f / 180.0f;
  float n = std::max(nearPlane, 1e-4f);
  // Keeps f above n, as both depth terms divide by f - n.
  float f = std::max(farPlane, n * 1.001f);
  float focal = 1.0f / std::tan(fov * 0.5f);
  Mat4 r;
  r.m[0] = focal / std::max(aspect, 1e-4f);
  r.m[5] = focal;
  // With n = 1 and f = 3 this is 2 and m[14] is -3, so after the divide by w depth 1 lands on -1
  // and depth 3 on 1.
  r.m[10] = (f + n) / (f - n);
  r.m[11] = 1;  // w is the view depth: forward is +z
  r.m[14] = -2 * f * n / (f - n);
  return r;
}

Mat4 orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
  float depth = std::max(farPlane - nearPlane, 1e-4f);
  Mat4 r;
  r.m[0] = 1.0f / std::max(halfWidth, 1e-4f);
  r.m[5] = 1.0f / std::max(halfHeight, 1e-4f);
  r.m[10] = 2.0f / depth;
  r.m[14] = -(farPlane + nearPlane) / depth;
  r.m[15] = 1;
  return r;
}

Mat4 screenOrtho(float width, float height) {
  Mat4 r;
  r.m[0] = 2.0f / std::max(width, 1.0f);
  r.m[5] = 2.0f / std::max(height, 1.0f);
  r.m[10] = -1;
  r.m[12] = -1;
  r.m[13] = -1;
  r.m[15] = 1;
  return r;
}

Frustum::Frustum(const Mat4& m) {
  auto row = [&](int r, int k) { return m.m[k * 4 + r]; };
  // Clip space keeps -w ≤ x, y, z ≤ w: each plane is the last row plus or minus another.
  for (int p = 0; p < 6; ++p) {
    int r = p / 2;
    float sign = p % 2 ? -1.0f : 1.0f;
    std::array<float, 4>& plane = planes_[static_cast<std::size_t>(p)];
    for (int k = 0; k < 4; ++k) plane[static_cast<std::size_t>(k)] = row(3, k) + sign * row(r, k);
    // With a unit normal the plane's value is a distance in world units, which the tests can
    // compare with a radius.
    float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    if (length > 1e-12f)
      for (float& v : plane) v /= length;
  }
}

bool Frustum::sees(Vec3 c, float radius) const {
  for (const auto& p : planes_)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
  return true;
}

bool Frustum::seesSwept(Vec3 c, float radius, Vec3 along, float length) const {
  for (const auto& p : planes_) {
    float at = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
    float towards = (p[0] * along.x + p[1] * along.y + p[2] * along.z) * length;
    // The distance changes evenly along the sweep, so the end further inside decides: from -5,
    // moving 6 inwards ends at 1, and the ball is kept.
    if (std::max(at, at + towards) < -radius) return false;
  }
  return true;
}

}  // namespace desktop
