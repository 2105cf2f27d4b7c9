// Where characters can walk: a navigation mesh built from solid boxes, with the queries walkers,
// the content check and bots ask of it (paths, the nearest walkable point, rays along the ground).
// The mesh is laid out in square tiles, each made from the solids that reach it and made again alone
// when they change.
#pragma once

#include <algorithm>
#include <cstdint>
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
  // A tile's side in cells. Remaking one is what a change costs the frame that takes it in.
  int tileCells = 24;
};

struct NavPath {
  std::vector<Vec3> corners;  // from the start to the end, on the mesh
  bool complete = false;      // false: the goal can't be reached and the path ends as near as it gets
  float length() const;
};

// A box in the world, lowest and highest corners.
struct NavBounds {
  Vec3 min, max;
  void include(const NavBounds& o) {
    min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)};
    max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)};
  }
  // Whether the two meet seen from above.
  bool meetsFromAbove(const NavBounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.z <= o.max.z && o.min.z <= max.z;
  }
};

// The box round the solid, turned as it is.
NavBounds boundsOf(const Solid& s);

// A tile's place in the mesh's grid: columns along x, rows along z.
struct NavTile {
  int x = 0, z = 0;
  friend bool operator==(const NavTile&, const NavTile&) = default;
};

struct NavRayHit {
  bool blocked = false;  // the ray met the mesh's edge before its end
  Vec3 point;            // where it stopped: its end, or the edge
};

class NavMesh {
 public:
  // Every tile the solids reach, made at once; empty when they offer nowhere to walk. Throws
  // std::runtime_error if the mesh can't be made.
  static std::unique_ptr<NavMesh> build(std::span<const Solid> solids, const NavSettings& settings = {});
  // A mesh of no tiles yet, its grid laid over the box: the cells are the settings' size, or coarser
  // so that the box is at most the settings' most cells wide.
  static std::unique_ptr<NavMesh> empty(const NavBounds& world, const NavSettings& settings = {});
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavSettings& settings() const { return settings_; }

  // The tiles a solid's box reaches: those it stands on and those near enough for their walkers to
  // be kept away from it. `visit(NavTile)` for each.
  template <class F>
  void forEachTileNear(const NavBounds& box, F&& visit) const {
    const NavTile lo = tileAt(box.min.x - margin_, box.min.z - margin_);
    const NavTile hi = tileAt(box.max.x + margin_, box.max.z + margin_);
    for (int z = lo.z; z <= hi.z; ++z)
      for (int x = lo.x; x <= hi.x; ++x) visit(NavTile{x, z});
  }
  NavTile tileAt(float x, float z) const;
  // The tile's ground plan; its height spans the world's solids as far as the mesh knows them.
  NavBounds tileBounds(NavTile tile) const;
  // Makes the tile anew from the solids (any that reach it; the others are passed over) in place of
  // what it held. Throws std::runtime_error when it can't (no room for more tiles).
  void buildTile(NavTile tile, std::span<const Solid> solids);
  // Some tile has somewhere to walk.
  bool walkable() const { return polygons_ > 0; }
  // The closest walkable point within `reach` across and `reach` up or down.
  std::optional<Vec3> nearestPoint(Vec3 p, float reach = 2) const;
  // A walk from the walkable point nearest `from` to the one nearest `to`; no corners when either
  // end is off the mesh. The second form writes it into `out`, keeping its storage.
  NavPath findPath(Vec3 from, Vec3 to, float reach = 2) const;
  void findPath(Vec3 from, Vec3 to, NavPath& out, float reach = 2) const;
  // Walking straight over the mesh from the walkable point nearest `from` towards `to`.
  std::optional<NavRayHit> raycast(Vec3 from, Vec3 to, float reach = 2) const;
  // Both points are on the mesh and a walk joins them.
  bool reachable(Vec3 from, Vec3 to, float reach = 2) const;

 private:
  NavMesh() = default;
  NavSettings settings_;
  float cell_ = 0;        // the grid's cell
  int tileCells_ = 0;
  float tileSide_ = 0;    // a tile's side, in metres
  float margin_ = 0;      // how far beyond a tile its solids still shape it
  Vec3 origin_;           // the grid's lowest corner; floors sit a whole number of cells above it
  float top_ = 0;         // the highest solid known
  long polygons_ = 0;     // in all tiles
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  // The queries' working space, made once.
  mutable std::vector<std::uint32_t> polys_;
  mutable std::vector<float> points_;
};

}  // namespace engine
