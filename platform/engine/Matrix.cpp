// Matrix products and transforms.
#include "platform/engine/Matrix.h"

namespace engine {

// Builds, multiplies and applies object-to-world transforms. In a product the right-hand matrix
// acts on a point first, so a parent's matrix goes on the left of its child's.
Mat4 Mat4::identity() {
  Mat4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = sum;
    }
  return r;
}

// Takes the bottom row as 0, 0, 0, 1: it is not read, and there is no perspective divide.
Vec3 Mat4::transformPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Mat4 modelMatrix(Vec3 position, Quat rotation, Vec3 scale) {
  // Each column is where a unit axis lands after scaling, then rotating. With no rotation, scale 2
  // and position (5, 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
  Vec3 axes[3] = {rotation * Vec3::right() * scale.x, rotation * Vec3::up() * scale.y,
                  rotation * Vec3::forward() * scale.z};
  Mat4 r;
  for (int c = 0; c < 3; ++c) {
    r.m[c * 4 + 0] = axes[c].x;
    r.m[c * 4 + 1] = axes[c].y;
    r.m[c * 4 + 2] = axes[c].z;
  }
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  r.m[15] = 1;
  return r;
}

}  // namespace engine
