// Casts that pass through trigger volumes.
#include "platform/kit/Casts.h"

#include "platform/engine/physics/PhysicsWorld.h"

namespace kit {

namespace {
// Repeats a cast along one line until the stops test accepts a hit, restarting kStepInside beyond
// each refused one. The limit allows eight refused hits, so the ninth cast is the last.
constexpr int kMostTriggersPassed = 8;
constexpr float kStepInside = 0.01f;
}  // namespace

bool solid(const engine::RaycastHit& hit) { return !hit.isTrigger; }

std::optional<engine::RaycastHit> castThrough(engine::PhysicsWorld& physics, engine::Vec3 from, engine::Vec3 dir,
                                              float length, engine::LayerMask mask, float radius,
                                              bool (*stops)(const engine::RaycastHit&)) {
  // Written as a negation so that a NaN direction is turned away along with a zero one.
  if (!(dir.lengthSquared() > 1e-12f)) return std::nullopt;
  const engine::Vec3 way = dir.normalized();
  float travelled = 0;
  for (int pass = 0; pass <= kMostTriggersPassed && travelled < length; ++pass) {
    engine::Vec3 start = from + way * travelled;
    auto hit = radius > 0 ? physics.sphereCast(start, radius, way, length - travelled, mask)
                          : physics.raycast(start, way, length - travelled, mask);
    if (!hit || !hit->collider) return std::nullopt;
    if (stops(*hit)) {
      // Each cast measures from its own start: a trigger at 2, then a wall 3 beyond the restart,
      // gives 5.01.
      hit->distance += travelled;
      return hit;
    }
    // A cast that starts inside a collider does not meet it again.
    travelled += hit->distance + kStepInside;
  }
  return std::nullopt;
}

}  // namespace kit
