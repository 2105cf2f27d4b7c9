// Small vector, quaternion and colour types used across the engine and the game.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Plain value types whose operators return new values, with x right, y up and z forward. Angles
// cross the interface in degrees and are turned into radians only for the trigonometric calls,
// using these factors. Vectors supply the dot and cross products that the quaternion code builds
// on, and a quaternion turns a vector through `q * v`.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }

  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  // Exact comparison of components, with no tolerance for rounding.
  friend bool operator==(Vec3, Vec3) = default;

  float lengthSquared() const { return x * x + y * y + z * z; }
  float length() const { return std::sqrt(lengthSquared()); }
  // A vector of length 1e-6 or less gives the zero vector instead of a division by almost nothing.
  // `Quat::lookRotation` relies on this to notice directions it can't use.
  Vec3 normalized() const {
    float l = length();
    return l > 1e-6f ? *this / l : Vec3{};
  }
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of arguments sets the sign: cross(up, forward) is (1, 0, 0), which is right, and
// swapping them gives left.
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// `t` is not clamped, so 1.5 goes half the distance past `b`.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  static Quat angleAxis(float degrees, Vec3 axis);
  // Rotation about z, then x, then y, as the game's Euler angles are given.
  static Quat euler(Vec3 degrees);
  // Turns the z axis onto `forward`; `up` only settles the roll and need not be perpendicular to
  // it.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quat slerp(Quat a, Quat b, float t);

  Vec3 eulerAngles() const;  // degrees, each in [0, 360)
  // The conjugate, which equals the inverse only at unit length.
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  // In `a * b` the rotation `b` applies first, then `a`.
  friend Quat operator*(Quat a, Quat b);
  friend Vec3 operator*(Quat q, Vec3 v);
  // Compares components, so q and -q differ here although they rotate alike; `angleBetween` gives
  // about 0 for them.
  friend bool operator==(Quat, Quat) = default;
};

// For unit quaternions this is the cosine of half the angle between them, up to sign.
inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
float angleBetween(Quat a, Quat b);  // degrees

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

}  // namespace engine
