// Places to hide: points on the navigation mesh beside solids tall enough to hide a crouching or a
// standing body, each with the way it faces the solid (the side it is hidden from), kept in a grid
// of cells so that a character finds those about it without looking at the rest. A region (such as
// a tile of the mesh made again) can be found afresh by itself; `Cover`, a service, keeps the running
// scene's spots in step with its mesh that way.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/Math.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/physics/Solid.h"

namespace engine {

struct CoverSpot {
  Vec3 position;  // on the mesh
  Vec3 facing;    // level and of unit length, from the spot toward the solid that hides it
  bool standing = false;  // the solid hides a standing body; else a crouching one only
};

class CoverSpots {
 public:
  static constexpr float kCrouchHeight = 1.15f;  // a solid this high above the spot hides a crouching body
  static constexpr float kStandHeight = 1.85f;   // and this high a standing one
  static constexpr float kSpacing = 1.3f;        // metres between spots along a side

  // Every spot beside `solids`, found afresh.
  void build(std::span<const Solid> solids, const NavMesh& mesh);
  // Only the spots inside `region` seen from above are found afresh (the mesh changed there); the
  // rest stay.
  void rebuild(std::span<const Solid> solids, const NavMesh& mesh, const NavBounds& region);
  void clear() { cells_.clear(); count_ = 0; }

  // The spots within `radius` of p (across; any height), in no set order.
  void near(Vec3 p, float radius, std::vector<CoverSpot>& out) const;
  std::size_t size() const { return count_; }

 private:
  using Key = std::int64_t;
  static constexpr float kCell = 8;
  static Key keyOf(Vec3 p);
  void add(const CoverSpot& spot);
  void spotsBeside(const Solid& solid, const NavMesh& mesh, const NavBounds* region);
  std::unordered_map<Key, std::vector<CoverSpot>> cells_;
  std::size_t count_ = 0;
};

// The running scene's cover spots, found at the end of the frame whose end made its mesh (or at the
// first look, if that comes before) and again in each region whose tiles the navigation makes
// again, at the end of the frame that told of them.
class Cover : public EngineService {
 public:
  explicit Cover(Engine& engine);
  // Up to date with the mesh: what is still to be found is found now.
  const CoverSpots& spots();
  // The spots within `radius` of p, as CoverSpots::near, in a list kept here and overwritten by the
  // next call: a character looking for cover every few frames makes none of its own.
  std::span<CoverSpot> near(Vec3 p, float radius);
  void sceneChanged(Engine&) override;
  void frameDone(Engine&) override;

 private:
  struct Pending {
    std::vector<NavBounds> regions;
    bool whole = true;
  };
  void settle();
  Engine* engine_;
  CoverSpots spots_;
  std::vector<Solid> solids_;     // the scene's static solids, gathered again for each settling
  std::vector<CoverSpot> found_;  // the last near(): as long as there are spots, so it never grows
  // Shared with the navigation's listener, which may outlive this service as the engine closes.
  std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
  bool listening_ = false;
};

// Adds the service beside the navigation (which must be there first).
Cover& addCover(Engine& engine);

}  // namespace engine
