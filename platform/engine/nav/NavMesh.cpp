// Building the navigation mesh with Recast and answering its queries with Detour.
#include "platform/engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace engine {

namespace {

constexpr int kMaxPolys = 4096;     // the longest walk a query follows, in polygons
constexpr int kQueryNodes = 16384;  // enough to search a whole map
// Detour's default query filter takes only polygons with some flag set, so a polygon left at 0 is
// closed to the queries here.
constexpr unsigned short kWalkFlag = 1;
// Tiles and polygons a tile share the 22 bits a polygon's number leaves beside its salt.
constexpr int kMaxTiles = 1 << 12;
// 12 bits for the tile and 10 for the polygon leave 10 of the 32 for the salt, the fewest Detour
// accepts. Doubling one limit means halving the other, or the mesh's init fails.
constexpr int kMaxTilePolys = 1 << 10;
// polys_ stores std::uint32_t and is handed to Detour as dtPolyRef, so the two must stay one type.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>);

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
// Frees a Recast object through its own free function at the end of its scope, which lets
// buildTile throw from any step without leaking the earlier stages.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

// Each solid as the twelve triangles of its box, wound so their normals face out (Recast reads
// the upward-facing ones as floor).
void addBox(const Solid& solid, std::vector<float>& verts, std::vector<int>& tris) {
  const Vec3 h = solid.halfExtents(), mid = solid.center();
  const int base = static_cast<int>(verts.size() / 3);
  Vec3 corner[8];
  // Bits 0, 1 and 2 of a corner's number choose the high side in x, y and z: corner 5 is (+x, -y,
  // +z) before the rotation.
  for (int i = 0; i < 8; ++i) {
    Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    corner[i] = mid + solid.rotation * local;
    verts.insert(verts.end(), {corner[i].x, corner[i].y, corner[i].z});
  }
  // Faces by the axis bit their corners share and its value.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      int face[4], n = 0;
      for (int i = 0; i < 8; ++i)
        if (((i >> axis) & 1) == side) face[n++] = i;
      // The four corners in order round the face: 0, 1, 3, 2 of the ones found.
      int quad[4] = {face[0], face[1], face[3], face[2]};
      Vec3 outward = (corner[face[0]] + corner[face[3]]) * 0.5f - mid;
      Vec3 normal = cross(corner[quad[1]] - corner[quad[0]], corner[quad[2]] - corner[quad[0]]);
      // The top face (axis 1, side 1) finds corners 2, 3, 6, 7 and makes the quad 2, 3, 7, 6. On
      // an unturned box its normal points down, so the swap gives 2, 6, 7, 3, which faces up.
      if (dot(normal, outward) < 0) std::swap(quad[1], quad[3]);
      tris.insert(tris.end(), {base + quad[0], base + quad[1], base + quad[2], base + quad[0], base + quad[2],
                               base + quad[3]});
    }
}

Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

float NavPath::length() const {
  float total = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) total += distance(corners[i - 1], corners[i]);
  return total;
}

namespace {

[[noreturn]] void fail(const char* step) { throw std::runtime_error(std::string("navigation: ") + step + " failed"); }

}  // namespace

NavBounds boundsOf(const Solid& s) {
  const Vec3 h = s.halfExtents(), mid = s.center();
  NavBounds b{mid, mid};
  for (int i = 0; i < 8; ++i) {
    const Vec3 c = mid + s.rotation * Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    b.include({c, c});
  }
  return b;
}

// Null means either no solids or none with anywhere to walk; failures throw instead. Each tile is
// handed the whole list and picks out the solids that reach it.
std::unique_ptr<NavMesh> NavMesh::build(std::span<const Solid> solids, const NavSettings& settings) {
  if (solids.empty()) return nullptr;
  NavBounds world = boundsOf(solids.front());
  for (const Solid& s : solids) world.include(boundsOf(s));
  std::unique_ptr<NavMesh> out = empty(world, settings);
  const NavTile lo = out->tileAt(world.min.x, world.min.z), hi = out->tileAt(world.max.x, world.max.z);
  for (int z = lo.z; z <= hi.z; ++z)
    for (int x = lo.x; x <= hi.x; ++x) out->buildTile({x, z}, solids);
  if (!out->walkable()) return nullptr;
  return out;
}

std::unique_ptr<NavMesh> NavMesh::empty(const NavBounds& world, const NavSettings& settings) {
  std::unique_ptr<NavMesh> out(new NavMesh());
  out->settings_ = settings;
  const float extent = std::max(world.max.x - world.min.x, world.max.z - world.min.z);
  // With the default 0.3 m cells and at most 800 of them, a world up to 240 m wide keeps its cells
  // and one of 560 m gets 0.7 m cells. A maxCells of 0 counts as 1, so nothing divides by zero.
  out->cell_ = std::max(settings.cellSize, extent / static_cast<float>(std::max(1, settings.maxCells)));
  out->tileCells_ = std::clamp(settings.tileCells, 8, 256);
  out->tileSide_ = out->cell_ * static_cast<float>(out->tileCells_);
  const int radius = static_cast<int>(std::ceil(settings.agentRadius / out->cell_));
  // Must stay as many cells as borderSize in buildTile, whose height field covers the tile and
  // this margin on each side. A radius of 0.4 m on 0.3 m cells takes 2 cells, so the margin is 5
  // cells, 1.5 m.
  out->margin_ = static_cast<float>(radius + 3) * out->cell_;
  // Floors a whole number of cells above the bottom would round up a cell: a hair higher and they
  // come out where they are.
  out->origin_ = {world.min.x, world.min.y + settings.cellHeight * 0.01f, world.min.z};
  out->top_ = world.max.y;
  dtNavMeshParams params{};
  rcVcopy(params.orig, &out->origin_.x);
  params.tileWidth = params.tileHeight = out->tileSide_;
  params.maxTiles = kMaxTiles;
  params.maxPolys = kMaxTilePolys;
  out->mesh_ = dtAllocNavMesh();
  if (!out->mesh_ || dtStatusFailed(out->mesh_->init(&params))) fail("the mesh");
  out->query_ = dtAllocNavMeshQuery();
  if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, kQueryNodes))) fail("the query");
  out->polys_.resize(kMaxPolys);
  out->points_.resize(static_cast<std::size_t>(kMaxPolys) * 3);
  return out;
}

NavTile NavMesh::tileAt(float x, float z) const {
  auto index = [&](float v, float o) {
    // Rounding down puts places just below the origin in tile -1, where a plain cast would say 0.
    // With sides of 7.2 m, 15 m past the origin is tile 2. The clamp comes first because
    // converting a float too large for an int is undefined.
    const float t = std::floor((v - o) / tileSide_);
    return static_cast<int>(std::clamp(t, -1e6f, 1e6f));
  };
  return {index(x, origin_.x), index(z, origin_.z)};
}

NavBounds NavMesh::tileBounds(NavTile tile) const {
  const float x = origin_.x + static_cast<float>(tile.x) * tileSide_, z = origin_.z + static_cast<float>(tile.z) * tileSide_;
  return {{x, origin_.y, z}, {x + tileSide_, top_, z + tileSide_}};
}

// The old tile goes before the new one is made, so a later return or exception leaves the place
// empty. polygons_ drops with the old tile and rises only once the new one is in, and so keeps
// matching the mesh.
void NavMesh::buildTile(NavTile tile, std::span<const Solid> solids) {
  const NavBounds area = tileBounds(tile);
  NavBounds reach{area.min - Vec3{margin_, 0, margin_}, area.max + Vec3{margin_, 0, margin_}};
  std::vector<float> verts;
  std::vector<int> tris;
  float low = 0, high = 0;
  for (const Solid& s : solids) {
    const NavBounds b = boundsOf(s);
    if (!b.meetsFromAbove(reach)) continue;
    low = tris.empty() ? b.min.y : std::min(low, b.min.y);
    high = tris.empty() ? b.max.y : std::max(high, b.max.y);
    addBox(s, verts, tris);
  }
  top_ = std::max(top_, high);
  // Out with what the tile held.
  if (const dtTileRef old = mesh_->getTileRefAt(tile.x, tile.z, 0)) {
    // Read before removeTile, which frees the tile's data and the header with it.
    polygons_ -= mesh_->getTileByRef(old)->header->polyCount;
    mesh_->removeTile(old, nullptr, nullptr);
  }
  if (tris.empty()) return;
  const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);

  rcConfig cfg{};
  cfg.cs = cell_;
  cfg.ch = settings_.cellHeight;
  cfg.walkableSlopeAngle = settings_.maxSlope;
  // Height and radius round up and the climb rounds down, so the grid asks no more of the walker
  // than the settings allow. The defaults give 18 cells of head room, a climb of 4 cells (0.4 m of
  // the 0.45) and a radius of 2 cells (0.6 m for 0.4).
  cfg.walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings_.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Patches under 64 cells, 5.76 square metres at 0.3 m cells, are dropped unless they touch the
  // tile's border, where they may go on in the next tile.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  cfg.tileSize = tileCells_;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
  // Every tile's floor heights counted in whole cells from the same bottom, so neighbours meet; the
  // tile's lowest solid starts in the bottom cell, a hair below its top as the world's does.
  const float floorCells = std::floor((low - origin_.y) / cfg.ch + 0.01f);
  cfg.bmin[0] = reach.min.x;
  cfg.bmin[1] = origin_.y + floorCells * cfg.ch;
  cfg.bmin[2] = reach.min.z;
  cfg.bmax[0] = reach.max.x;
  cfg.bmax[1] = high + settings_.agentHeight;
  cfg.bmax[2] = reach.max.z;

  rcContext ctx(false);
  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    fail("the height field");
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
  // Triangles leaning less than maxSlope get the walkable area and the others keep 0, unwalkable.
  // The test reads the triangle's normal, so it depends on addBox's winding.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
    fail("rasterising");
  // This filter makes spans walkable again when they rise no more than the climb above a walkable
  // one. It runs before the two that take spans away, since after them it could undo their work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    fail("the compact height field");
  solid.reset();
  // Takes the agent's radius off the edges, so the agent's centre can follow a path right along
  // them. It covers the border too, so a wall just outside the tile still narrows the floor
  // inside.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) fail("eroding");
  // Monotone regions: much the quickest to build, and paths over them are as short once straightened.
  if (!rcBuildRegionsMonotone(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    fail("regions");

  Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    fail("contours");
  if (contours->nconts == 0) return;
  Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) fail("polygons");
  if (poly->npolys == 0) return;
  if (poly->npolys > kMaxTilePolys) throw std::runtime_error("navigation: a tile of too many polygons");
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    fail("the detail mesh");
  for (int i = 0; i < poly->npolys; ++i)
    poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = settings_.agentHeight;
  params.walkableRadius = settings_.agentRadius;
  params.walkableClimb = settings_.agentClimb;
  params.tileX = tile.x;
  params.tileY = tile.z;
  params.tileLayer = 0;
  // The contours have already left the border out, so these bounds are the tile's own square, not
  // the wider one in cfg.
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) fail("the mesh data");
  // With DT_TILE_FREE_DATA the mesh owns the data once the tile is in and frees it on removal.
  // When adding fails the data is still ours, hence the dtFree before the throw.
  if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    throw std::runtime_error("navigation: no room for another tile");
  }
  polygons_ += poly->npolys;
}

NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

namespace {

struct Nearest {
  dtPolyRef ref = 0;
  float point[3] = {};
};

Nearest nearest(const dtNavMeshQuery& q, Vec3 p, float reach) {
  Nearest n;
  const float center[3] = {p.x, p.y, p.z}, extents[3] = {reach, reach, reach};
  dtQueryFilter filter;
  // A search can also succeed and find nothing, which leaves ref at 0, so callers need to test
  // only ref.
  if (dtStatusFailed(q.findNearestPoly(center, extents, &filter, &n.ref, n.point))) n.ref = 0;
  // The search takes every polygon whose bounds meet the box, so its nearest point may lie outside.
  if (std::abs(n.point[0] - p.x) > reach || std::abs(n.point[1] - p.y) > reach || std::abs(n.point[2] - p.z) > reach)
    n.ref = 0;
  return n;
}

}  // namespace

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p, float reach) const {
  Nearest n = nearest(*query_, p, reach);
  if (!n.ref) return std::nullopt;
  return vec(n.point);
}

NavPath NavMesh::findPath(Vec3 from, Vec3 to, float reach) const {
  NavPath out;
  findPath(from, to, out, reach);
  return out;
}

void NavMesh::findPath(Vec3 from, Vec3 to, NavPath& out, float reach) const {
  // Cleared before anything can fail, so each early return hands back no corners and an incomplete
  // path, not the caller's last one.
  out.corners.clear();
  out.complete = false;
  Nearest a = nearest(*query_, from, reach), b = nearest(*query_, to, reach);
  if (!a.ref || !b.ref) return;
  dtQueryFilter filter;
  // Scratch space shared by the queries of this mesh, even though they are const: its contents
  // last until the next query, and two must not run at once.
  dtPolyRef* polys = polys_.data();
  int count = 0;
  dtStatus status = query_->findPath(a.ref, b.ref, a.point, b.point, &filter, polys, &count, kMaxPolys);
  if (dtStatusFailed(status) || count == 0) return;
  const bool complete = polys[count - 1] == b.ref && !dtStatusDetail(status, DT_PARTIAL_RESULT) &&
                        !dtStatusDetail(status, DT_OUT_OF_NODES);
  float end[3] = {b.point[0], b.point[1], b.point[2]};
  // The goal lies off the last polygon reached, so the way ends at that polygon's point closest to
  // it.
  if (!complete) query_->closestPointOnPoly(polys[count - 1], b.point, end, nullptr);
  // Every polygon edge crossed is a corner too, so heights between corners follow stairs and ramps.
  int n = 0;
  if (dtStatusFailed(query_->findStraightPath(a.point, end, polys, count, points_.data(), nullptr, nullptr, &n,
                                              kMaxPolys, DT_STRAIGHTPATH_ALL_CROSSINGS)))
    return;
  out.complete = complete;
  for (int i = 0; i < n; ++i) {
    Vec3 p = vec(&points_[static_cast<std::size_t>(i) * 3]);
    if (out.corners.empty() || distance(out.corners.back(), p) > 1e-4f) out.corners.push_back(p);
  }
}

std::optional<NavRayHit> NavMesh::raycast(Vec3 from, Vec3 to, float reach) const {
  Nearest a = nearest(*query_, from, reach);
  if (!a.ref) return std::nullopt;
  dtQueryFilter filter;
  const float end[3] = {to.x, to.y, to.z};
  dtRaycastHit hit{};
  dtPolyRef* polys = polys_.data();
  hit.path = polys;
  hit.maxPath = kMaxPolys;
  if (dtStatusFailed(query_->raycast(a.ref, a.point, end, &filter, 0, &hit))) return std::nullopt;
  NavRayHit out;
  out.blocked = hit.t < FLT_MAX;
  Vec3 start = vec(a.point);
  // Detour gives t as the fraction of the way covered, or FLT_MAX when the end was reached.
  // Blocked at 0.25 between x = 2 and x = 10, the ray stops at x = 4.
  out.point = out.blocked ? start + (to - start) * hit.t : to;
  if (hit.pathCount > 0) {
    float height = out.point.y;
    const float at[3] = {out.point.x, out.point.y, out.point.z};
    // The ray is followed in plan only, so the height on the straight line can be off the floor;
    // the last polygon entered gives the real one.
    if (dtStatusSucceed(query_->getPolyHeight(polys[hit.pathCount - 1], at, &height)))
      out.point.y = height;
  }
  return out;
}

bool NavMesh::reachable(Vec3 from, Vec3 to, float reach) const {
  NavPath path = findPath(from, to, reach);
  return path.complete && !path.corners.empty();
}

}  // namespace engine
