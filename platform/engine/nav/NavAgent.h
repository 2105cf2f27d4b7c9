// A character that walks itself to a destination at its speed, facing its way: along a path round
// what is in the way when the scene has a navigation mesh, straight over the ground when it hasn't.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/nav/NavMesh.h"

namespace engine {

class NavAgent : public Component {
 public:
  float speed = 3.5f;  // metres a second
  float stoppingDistance = 0;
  bool isStopped = false;  // holds the agent where it is, keeping its path

  static void describe(Describe<NavAgent>& d);

  void setDestination(Vec3 target);
  void resetPath();
  Vec3 destination() const { return run_.destination; }
  bool hasPath() const { return run_.hasPath; }
  // The way on the mesh from where the agent last planned; no corners without a mesh, or when the
  // agent stands off it (then it waits). Not complete: the destination can't be reached and the way
  // ends as near to it as the agent can get.
  const NavPath& path() const { return run_.path; }
  // Left to walk: along the path on a mesh, over the ground (height left out) without one; 0 without a path.
  float remainingDistance() const;
  // What the agent moved by in the last frame, per second.
  Vec3 velocity() const { return run_.velocity; }

  void onUpdate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  // Plans when there is a mesh and the plan is out of date; the mesh, if there is one.
  const NavMesh* planned();
  void walkStraight(float dt);
  void walkPath(float dt);

  // Play-time state; a copy starts without a path.
  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = delete;
    Vec3 destination;
    Vec3 velocity;
    bool hasPath = false;
    NavPath path;
    std::size_t next = 0;  // the corner it walks to
    bool planned = false;
    std::uint64_t generation = 0;  // of the mesh it planned on, or last found its way unchanged in
    NavBounds area;                // what its way and destination cover: tiles changed there matter
    Vec3 plannedFor;               // the destination it planned for
    Vec3 stoodAt;                  // where its last step left it
  };
  Run run_;
};

}  // namespace engine
