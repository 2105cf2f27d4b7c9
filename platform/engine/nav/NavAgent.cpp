// Steering an agent to its destination.
#include "platform/engine/nav/NavAgent.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/nav/Navigation.h"

namespace engine {

namespace {
Vec3 groundOffset(Vec3 from, Vec3 to) { return {to.x - from.x, 0, to.z - from.z}; }
// A destination that moved less than this keeps its path (followers re-aim at a moving point every frame).
constexpr float kReplanShift = 0.1f;
// The agent was moved by something else (placed, pushed) once it stands this far from its last step.
constexpr float kMovedAway = 1e-3f;
// Room for the corners of a way across a town's streets.
constexpr std::size_t kCornersKept = 64;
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
  // Planning at once lets path() and remainingDistance() answer for the new target before the next
  // update.
  planned();
}

void NavAgent::resetPath() {
  run_.hasPath = false;
  run_.planned = false;
  run_.path.corners.clear();  // its storage kept for the next way
  run_.path.complete = false;
  run_.velocity = {};
}

const NavMesh* NavAgent::planned() {
  Navigation* nav = engine().service<Navigation>();
  const NavMesh* mesh = nav ? nav->mesh() : nullptr;
  if (!mesh) {
    run_.planned = false;
    run_.path.corners.clear();
    run_.path.complete = false;
    return nullptr;
  }
  const Vec3 here = transform().position();
  bool stale = !run_.planned || distance(run_.plannedFor, run_.destination) >= kReplanShift ||
               distance(run_.stoodAt, here) >= kMovedAway;
  // Tiles made again elsewhere leave the way as it is; a way that never got there tries again.
  if (!stale && run_.generation != nav->generation()) {
    stale = !run_.path.complete || nav->changedSince(run_.generation, run_.area);
    run_.generation = nav->generation();
  }
  if (!stale) return mesh;
  mesh->findPath(here, run_.destination, run_.path);
  run_.area = {here, here};
  run_.area.include({run_.destination, run_.destination});
  for (Vec3 c : run_.path.corners) run_.area.include({c, c});
  run_.next = 0;
  run_.planned = true;
  run_.generation = nav->generation();
  run_.plannedFor = run_.destination;
  run_.stoodAt = here;
  return mesh;
}

float NavAgent::remainingDistance() const {
  if (!run_.hasPath) return 0.0f;
  const Vec3 here = transform().position();
  if (!run_.planned) return groundOffset(here, run_.destination).length();
  const auto& corners = run_.path.corners;
  // Also the case of an agent off the mesh: its path has no corners, so walkPath sees 0 left and
  // stays put.
  if (run_.next >= corners.size()) return 0.0f;
  float left = distance(here, corners[run_.next]);
  for (std::size_t i = run_.next + 1; i < corners.size(); ++i) left += distance(corners[i - 1], corners[i]);
  return left;
}

void NavAgent::onUpdate() {
  // Cleared before the early returns, so a frame without a step reports no velocity.
  run_.velocity = {};
  const float dt = time().deltaTime;
  if (!run_.hasPath || isStopped || speed <= 0 || dt <= 0) return;
  if (planned())
    walkPath(dt);
  else
    walkStraight(dt);
}

void NavAgent::walkStraight(float dt) {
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

void NavAgent::walkPath(float dt) {
  const float left = remainingDistance();
  if (left <= stoppingDistance || left < 1e-5f) return;
  // With speed 3.5 and a dt of 0.1 the step is 0.35, but with 0.5 left and a stopping distance of
  // 0.3 it is cut to 0.2.
  float budget = std::min(speed * dt, left - std::max(0.0f, stoppingDistance));
  const Vec3 here = transform().position();
  Vec3 at = here, heading;
  const auto& corners = run_.path.corners;
  // One step can pass several corners. With a budget of 0.35 and corners 0.1 and then 0.5 further
  // on, it takes the first and goes 0.25 / 0.5, half the way, to the second.
  while (budget > 0 && run_.next < corners.size()) {
    const Vec3 to = corners[run_.next];
    const float d = distance(at, to);
    // A leg with no ground length, straight up or onto the same point, keeps the previous heading.
    if (groundOffset(at, to).length() > 1e-5f) heading = groundOffset(at, to);
    if (d <= budget) {
      at = to;
      budget -= d;
      ++run_.next;
    } else {
      at = at + (to - at) * (budget / d);
      budget = 0;
    }
  }
  transform().setPosition(at);
  if (heading.length() > 1e-5f) transform().setRotation(Quat::lookRotation(heading.normalized()));
  // planned() compares the next position with this one; without it each step would look like a
  // push and plan again.
  run_.stoodAt = transform().position();
  run_.velocity = (at - here) / dt;
}

void NavAgent::onEnable() {
  run_.path.corners.reserve(kCornersKept);  // its ways then allocate nothing as they change
  // The solids below it move with it from now on.
  if (Navigation* nav = engine().service<Navigation>()) nav->agentChanged(object());
}

void NavAgent::onDisable() {
  run_.velocity = {};
  if (Navigation* nav = engine().service<Navigation>()) nav->agentChanged(object());
}

}  // namespace engine
