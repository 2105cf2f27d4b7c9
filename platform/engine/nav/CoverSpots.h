// Places to hide: points on the navigation mesh beside solids tall enough to hide a crouching or a
// standing body, each with the way it faces the solid (the side it is hidden from), kept in a grid
// of cells so that a character finds those about it without looking at the rest. A region (a box,
// such as the tiles of the mesh that changed) can be made again by itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/physics/Solid.h"

namespace engine {

class NavMesh;

struct CoverSpot {
  Vec3 position;  // on the mesh
  Vec3 facing;    // level and of unit length, from the spot toward the solid that hides it
  bool standing = false;  // the solid hides a standing body; else a crouching one only
};

// An axis-aligned box of the world, bounds included.
struct CoverRegion {
  Vec3 min, max;
  bool contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

class CoverSpots {
 public:
  static constexpr float kCrouchHeight = 1.15f;  // a solid this high above the spot hides a crouching body
  static constexpr float kStandHeight = 1.85f;   // and this high a standing one
  static constexpr float kSpacing = 1.3f;        // metres between spots along a side

  // Every spot beside `solids`, found afresh.
  void build(std::span<const Solid> solids, const NavMesh& mesh);
  // Only the spots inside `region` are found afresh (the mesh changed there); the rest stay.
  void rebuild(std::span<const Solid> solids, const NavMesh& mesh, const CoverRegion& region);
  void clear() { cells_.clear(); count_ = 0; }

  // The spots within `radius` of p (across; any height), in no set order.
  void near(Vec3 p, float radius, std::vector<CoverSpot>& out) const;
  std::size_t size() const { return count_; }

 private:
  using Key = std::int64_t;
  static constexpr float kCell = 8;
  static Key keyOf(Vec3 p);
  void add(const CoverSpot& spot);
  void spotsBeside(const Solid& solid, const NavMesh& mesh, const CoverRegion* region);
  std::unordered_map<Key, std::vector<CoverSpot>> cells_;
  std::size_t count_ = 0;
};

}  // namespace engine
