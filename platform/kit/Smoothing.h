// Smoothing and angle helpers shared by the kit's motion and the weapons that ride on it.
#pragma once

#include "platform/engine/Math.h"

namespace engine {
class Transform;
}

namespace kit {

// The shortest signed turn from `from` to `to`, in degrees (-180, 180].
float deltaAngle(float from, float to);

// A critically damped spring towards `target` that keeps its speed in `velocity` between calls.
// A negative `maxSpeed` leaves the speed unlimited.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
// The same for angles: it turns the short way round.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float dt);

// A swell over `length` seconds: 0 at `since` 0 and at `length`, 1 half way; 0 outside it.
float arc(float since, float length);

// Linear blends clamped to 0..1.
engine::Color lerpColor(engine::Color a, engine::Color b, float t);

// Turns the transform about a world point and a world axis, moving its position with it.
void rotateAround(engine::Transform& t, engine::Vec3 point, engine::Vec3 axis, float degrees);

}  // namespace kit
