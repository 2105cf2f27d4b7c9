// Finding the spots beside the solids and keeping them by cell.
#include "platform/engine/nav/CoverSpots.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/nav/Navigation.h"

namespace engine {

namespace {

// How far out from a side a spot is looked for: the walker's radius and a hand's breadth.
constexpr float kStandOff = 0.3f;
// A spot the mesh puts farther than this from where it was looked for is somewhere else.
constexpr float kSnapSlack = 0.35f;

Vec3 level(Vec3 v) { return {v.x, 0, v.z}; }

// Seen from above.
bool inside(const NavBounds& region, Vec3 p) {
  return p.x >= region.min.x && p.x <= region.max.x && p.z >= region.min.z && p.z <= region.max.z;
}

}  // namespace

CoverSpots::Key CoverSpots::keyOf(Vec3 p) {
  auto x = static_cast<std::int64_t>(std::floor(p.x / kCell));
  auto z = static_cast<std::int64_t>(std::floor(p.z / kCell));
  return (x << 32) ^ (z & 0xffffffff);
}

void CoverSpots::add(const CoverSpot& spot) {
  cells_[keyOf(spot.position)].push_back(spot);
  ++count_;
}

void CoverSpots::build(std::span<const Solid> solids, const NavMesh& mesh) {
  clear();
  for (const Solid& s : solids) spotsBeside(s, mesh, nullptr);
}

void CoverSpots::rebuild(std::span<const Solid> solids, const NavMesh& mesh, const NavBounds& region) {
  for (auto it = cells_.begin(); it != cells_.end();) {
    auto& spots = it->second;
    std::size_t before = spots.size();
    std::erase_if(spots, [&](const CoverSpot& s) { return inside(region, s.position); });
    count_ -= before - spots.size();
    ++it;  // an emptied cell keeps its storage for the spots found again
  }
  for (const Solid& s : solids) spotsBeside(s, mesh, &region);
}

// Along each upright side of the solid's box, a spot every `kSpacing` where the mesh has walkable
// ground just outside it and the box stands high enough above that ground to hide someone.
void CoverSpots::spotsBeside(const Solid& solid, const NavMesh& mesh, const NavBounds* region) {
  Vec3 half = solid.halfExtents(), centre = solid.center();
  Vec3 ax = solid.rotation * Vec3{1, 0, 0}, az = solid.rotation * Vec3{0, 0, 1};
  // Only boxes that stand upright (turned about the vertical alone) have sides to hide by.
  if (std::abs(ax.y) > 0.05f || std::abs(az.y) > 0.05f) return;
  float top = centre.y + half.y;
  if (2 * half.y < kCrouchHeight) return;
  float radius = mesh.settings().agentRadius + kStandOff;
  for (int side = 0; side < 4; ++side) {
    Vec3 out = side == 0 ? ax : side == 1 ? -ax : side == 2 ? az : -az;
    Vec3 along = side < 2 ? az : ax;
    float depth = side < 2 ? half.x : half.z, length = side < 2 ? half.z : half.x;
    int count = std::max(1, static_cast<int>(2 * length / kSpacing));
    for (int i = 0; i < count; ++i) {
      float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count) * 2 - 1;
      Vec3 want = centre + out * (depth + radius) + along * (t * length);
      want.y = centre.y - half.y;
      if (region && !inside(*region, want)) continue;
      // The ground just outside the side, anywhere from the box's foot to its top.
      auto p = mesh.nearestPoint(Vec3{want.x, centre.y, want.z}, std::max(half.y + 0.5f, 1.0f));
      if (!p || level(*p - want).length() > kSnapSlack) continue;
      float above = top - p->y;
      if (above < kCrouchHeight || p->y < want.y - 0.5f) continue;
      if (region && !inside(*region, *p)) continue;
      add({*p, -out, above >= kStandHeight});
    }
  }
}

void CoverSpots::near(Vec3 p, float radius, std::vector<CoverSpot>& out) const {
  auto x0 = static_cast<std::int64_t>(std::floor((p.x - radius) / kCell));
  auto x1 = static_cast<std::int64_t>(std::floor((p.x + radius) / kCell));
  auto z0 = static_cast<std::int64_t>(std::floor((p.z - radius) / kCell));
  auto z1 = static_cast<std::int64_t>(std::floor((p.z + radius) / kCell));
  for (auto x = x0; x <= x1; ++x)
    for (auto z = z0; z <= z1; ++z) {
      auto it = cells_.find((x << 32) ^ (z & 0xffffffff));
      if (it == cells_.end()) continue;
      for (const CoverSpot& s : it->second)
        if (level(s.position - p).length() <= radius) out.push_back(s);
    }
}


Cover::Cover(Engine& engine) : engine_(&engine) {}

void Cover::sceneChanged(Engine&) {
  spots_.clear();
  pending_->regions.clear();
  pending_->whole = true;
}

void Cover::frameDone(Engine&) {
  if (pending_->whole) {
    // Found while the level starts rather than at a soldier's first look for cover in the fight.
    auto* nav = engine_->service<Navigation>();
    if (nav && nav->hasMesh()) settle();
  } else if (!pending_->regions.empty()) {
    settle();
  }
}

const CoverSpots& Cover::spots() {
  settle();
  return spots_;
}

std::span<CoverSpot> Cover::near(Vec3 p, float radius) {
  found_.clear();
  spots().near(p, radius, found_);
  return found_;
}

void Cover::settle() {
  auto* nav = engine_->service<Navigation>();
  if (!nav) return;
  if (!listening_) {
    listening_ = true;
    std::weak_ptr<Pending> told = pending_;
    nav->onTileChanged([told](const NavBounds& b) {
      if (auto p = told.lock()) p->regions.push_back(b);
    });
  }
  const NavMesh* mesh = nav->mesh();
  if (!mesh) return;
  Pending& p = *pending_;
  if (!p.whole && p.regions.empty()) return;
  staticSolids(*engine_, nav->solidLayers, solids_);
  if (p.whole) {
    spots_.build(solids_, *mesh);
  } else {
    for (const NavBounds& region : p.regions) spots_.rebuild(solids_, *mesh, region);
  }
  p.whole = false;
  p.regions.clear();
  found_.reserve(spots_.size());
}

Cover& addCover(Engine& engine) { return engine.addService(std::make_unique<Cover>(engine)); }

}  // namespace engine
