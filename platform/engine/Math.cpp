// Quaternion maths: Euler conversions, look rotations and interpolation.
#include "platform/engine/Math.h"

namespace engine {

// Builds rotations from an axis and angle, Euler angles or a viewing direction, turns them back
// into angles, and blends or compares them. Quaternions hold the half angle: 90 degrees about y
// gives y = sin 45° and w = cos 45°, both about 0.707. The rotation formulas expect unit length,
// which is why the look and blend results are normalized before they are returned.
Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion.
Vec3 operator*(Quat q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  // Too short to carry a direction; dividing by it would give huge values or NaN.
  if (l < 1e-9f) return identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::euler(Vec3 d) {
  return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) * angleAxis(d.z, Vec3::forward());
}

// `fmod` keeps the sign, so -90 stays -90 and then becomes 270. Results within 1e-4 of a full turn
// become 0, so rounding noise such as -0.00001 doesn't read as nearly 360.
static float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): R = Ry * Rx * Rz.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the value just past 1, where `asin` returns NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Looking straight up or down, yaw and roll turn about the same axis and can't be told apart, so
  // roll is set to 0 and yaw carries the whole turn.
  if (std::fabs(sinX) > 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
    ez = 0.0f;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
  }
  return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.lengthSquared() < 1e-12f) return identity();
  // If `up` is parallel to `f` the cross product vanishes and `normalized` returns zero. The z
  // axis then stands in for `up`, and if `f` lies along z as well, the x axis is taken as `r`.
  Vec3 r = cross(up, f).normalized();
  if (r.lengthSquared() < 1e-12f) r = cross(Vec3{0, 0, 1}, f).normalized();
  if (r.lengthSquared() < 1e-12f) r = Vec3::right();
  Vec3 u = cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by a component that is large enough, since a small divisor would magnify
  // rounding. No rotation has trace 3, so s = 4 and w = 1; a half turn about y has trace -1 and
  // takes the `m11` branch, giving y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  float d = dot(a, b);
  // A quaternion and its negation are the same rotation; flipping one makes the blend take the
  // shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal inputs make `sin(theta)` close to 0, so a normalized linear blend replaces the
  // division by it.
  if (d > 0.9995f) {
    Quat q{lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t), lerp(a.w, b.w, t)};
    return q.normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

float angleBetween(Quat a, Quat b) {
  // `fabs` makes q and -q count as equal, and the cap keeps `acos` within its domain.
  float d = std::min(std::fabs(dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

}  // namespace engine
