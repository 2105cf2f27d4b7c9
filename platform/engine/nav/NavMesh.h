// Where characters can walk: a navigation mesh built from solid boxes, with the queries walkers,
// the content check and bots ask of it (paths, the nearest walkable point, rays along the ground).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/physics/Solid.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// The walker the mesh is made for, in metres and degrees.
struct NavSettings {
  float agentRadius = 0.4f;  // walls are kept this far away
  float agentHeight = 1.8f;  // the head room a walkable place needs
  float agentClimb = 0.45f;  // the highest step walked up
  float maxSlope = 46;       // the steepest ramp walked
  float cellSize = 0.3f;     // the grid the solids are sampled on
  float cellHeight = 0.1f;
  // A world wider than this many cells is sampled on a coarser grid, so that building its mesh stays
  // a fraction of a second (a city of half a kilometre gets cells of about 0.7 m).
  int maxCells = 800;
};

struct NavPath {
  std::vector<Vec3> corners;  // from the start to the end, on the mesh
  bool complete = false;      // false: the goal can't be reached and the path ends as near as it gets
  float length() const;
};

struct NavRayHit {
  bool blocked = false;  // the ray met the mesh's edge before its end
  Vec3 point;            // where it stopped: its end, or the edge
};

class NavMesh {
 public:
  // Empty when the solids offer nowhere to walk. Throws std::runtime_error if the mesh can't be
  // made (a world too large for one piece).
  static std::unique_ptr<NavMesh> build(std::span<const Solid> solids, const NavSettings& settings = {});
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavSettings& settings() const { return settings_; }
  // The closest walkable point within `reach` across and `reach` up or down.
  std::optional<Vec3> nearestPoint(Vec3 p, float reach = 2) const;
  // A walk from the walkable point nearest `from` to the one nearest `to`; no corners when either
  // end is off the mesh.
  NavPath findPath(Vec3 from, Vec3 to, float reach = 2) const;
  // Walking straight over the mesh from the walkable point nearest `from` towards `to`.
  std::optional<NavRayHit> raycast(Vec3 from, Vec3 to, float reach = 2) const;
  // Both points are on the mesh and a walk joins them.
  bool reachable(Vec3 from, Vec3 to, float reach = 2) const;

 private:
  NavMesh() = default;
  NavSettings settings_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
};

}  // namespace engine
