// Steering an agent to its destination.
#include "platform/engine/nav/NavAgent.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
Vec3 groundOffset(Vec3 from, Vec3 to) { return {to.x - from.x, 0, to.z - from.z}; }
}  // namespace

void NavAgent::describe(Describe<NavAgent>& d) {
  d.field("speed", &NavAgent::speed)
      .field("stoppingDistance", &NavAgent::stoppingDistance)
      .field("isStopped", &NavAgent::isStopped)
      .op("resetPath", &NavAgent::resetPath);
}

void NavAgent::setDestination(Vec3 target) {
  run_.destination = target;
  run_.hasPath = true;
}

void NavAgent::resetPath() {
  run_.hasPath = false;
  run_.velocity = {};
}

float NavAgent::remainingDistance() const {
  return run_.hasPath ? groundOffset(transform().position(), run_.destination).length() : 0.0f;
}

void NavAgent::onUpdate() {
  run_.velocity = {};
  const float dt = time().deltaTime;
  if (!run_.hasPath || isStopped || speed <= 0 || dt <= 0) return;
  const Vec3 here = transform().position();
  const Vec3 offset = groundOffset(here, run_.destination);
  const float distance = offset.length();
  if (distance <= stoppingDistance || distance < 1e-5f) return;
  // Never past the stopping distance, so an agent arrives instead of circling its goal.
  const float step = std::min(speed * dt, distance - std::max(0.0f, stoppingDistance));
  const Vec3 way = offset / distance;
  transform().setPosition(here + way * step);
  transform().setRotation(Quat::lookRotation(way));
  run_.velocity = way * (step / dt);
}

void NavAgent::onDisable() { run_.velocity = {}; }

}  // namespace engine
