// Smoothing and angle helpers.
#include "platform/kit/Smoothing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"

namespace kit {

// Stateless helpers for easing values, angles, colours and transforms; the caller keeps the
// velocity between smoothing calls. Angle smoothing takes the shortest signed turn, above -180 and
// up to 180, and feeds it to the plain version.
float deltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  // The floor avoids a division by zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  // A negative maxSpeed means no limit.
  if (maxSpeed >= 0) {
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
  }
  float goal = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = goal + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float dt) {
  // From 350 to 10 this aims at 370, so results can leave the 0 to 360 range.
  return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed, dt);
}

float arc(float since, float length) {
  return since >= 0 && length > 0 && since < length ? std::sin(engine::kPi * since / length) : 0.0f;
}

engine::Color lerpColor(engine::Color a, engine::Color b, float t) {
  t = engine::clamp01(t);
  return {engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t),
          engine::lerp(a.a, b.a, t)};
}

void rotateAround(engine::Transform& t, engine::Vec3 point, engine::Vec3 axis, float degrees) {
  engine::Quat q = engine::Quat::angleAxis(degrees, axis);
  t.setPosition(point + q * (t.position() - point));
  // Normalising keeps rounding errors from building up over repeated turns.
  t.setRotation((q * t.rotation()).normalized());
}

}  // namespace kit
