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

namespace engine {

namespace {

// Turns solid boxes into a mesh of walkable polygons and answers path, nearest-point and ray
// queries on it. build() takes the triangles through Recast's stages, each reading the result of
// an earlier one, and packs the polygons into a single Detour tile. A failed stage throws, while a
// world with nothing to walk on gives a null mesh. Queries go through nearest(), which snaps a
// point to a polygon within reach, and give an empty answer when there is none.
constexpr int kMaxPolys = 4096;     // the longest walk a query follows, in polygons
constexpr int kQueryNodes = 16384;  // enough to search a whole map
constexpr unsigned short kWalkFlag = 1;

// Makes a Recast free function a unique_ptr deleter, so each stage's result is released whether
// build() returns or throws.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

// Each solid as the twelve triangles of its box, wound so their normals face out (Recast reads
// the upward-facing ones as floor).
void addBox(const Solid& solid, std::vector<float>& verts, std::vector<int>& tris) {
  const Vec3 h = solid.halfExtents(), mid = solid.center();
  // All boxes share one vertex list, so this box's indices start after those already there: 0 for
  // the first, 8 for the second.
  const int base = static_cast<int>(verts.size() / 3);
  Vec3 corner[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5, binary 101, is at +x, -y, +z.
    Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    corner[i] = mid + solid.rotation * local;
    verts.insert(verts.end(), {corner[i].x, corner[i].y, corner[i].z});
  }
  // Faces by the axis bit their corners share and its value.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      // For axis 0 and side 1 the corners found are 1, 3, 5, 7, and the quad below orders them 1,
      // 3, 7, 5.
      int face[4], n = 0;
      for (int i = 0; i < 8; ++i)
        if (((i >> axis) & 1) == side) face[n++] = i;
      // The four corners in order round the face: 0, 1, 3, 2 of the ones found.
      int quad[4] = {face[0], face[1], face[3], face[2]};
      // The first and last corners found are diagonal, so their midpoint is the middle of the
      // face.
      Vec3 outward = (corner[face[0]] + corner[face[3]]) * 0.5f - mid;
      Vec3 normal = cross(corner[quad[1]] - corner[quad[0]], corner[quad[2]] - corner[quad[0]]);
      // Swapping the second and fourth corners reverses the winding and keeps the diagonal both
      // triangles share.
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

std::unique_ptr<NavMesh> NavMesh::build(std::span<const Solid> solids, const NavSettings& settings) {
  std::vector<float> verts;
  std::vector<int> tris;
  for (const Solid& s : solids) addBox(s, verts, tris);
  if (tris.empty()) return nullptr;
  const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);

  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), nverts, bmin, bmax);
  const float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
  rcConfig cfg{};
  // A wide world gets larger cells rather than more of them: 400 across with maxCells at 1000
  // gives 0.4, even if cellSize is 0.2. The inner max keeps a zero maxCells from dividing by zero.
  cfg.cs = std::max(settings.cellSize, extent / static_cast<float>(std::max(1, settings.maxCells)));
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.maxSlope;
  // Height and radius round up and climb rounds down, so the mesh errs towards less room. With
  // cells 0.25 high, a height of 1.8 becomes 8 cells (2.0) and a climb of 0.4 becomes 1 (0.25).
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells, so they cover more ground as cells grow: 64 cells are 4 square units
  // at a cell size of 0.25 and 16 at 0.5.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour polygons hold at most six vertices, and dtCreateNavMeshData refuses more.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  // Floors a whole number of cells above the bottom would round up a cell: a hair higher and they
  // come out where they are.
  cfg.bmin[1] += cfg.ch * 0.01f;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The polygon mesh stores grid coordinates in 16 bits, so a larger grid would not fit.
  if (cfg.width > 0xfffe || cfg.height > 0xfffe) throw std::runtime_error("navigation: the world is too large");

  rcContext ctx(false);
  auto fail = [](const char* step) { throw std::runtime_error(std::string("navigation: ") + step + " failed"); };
  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    fail("the height field");
  // Zero means not walkable; the marking call changes only the triangles within the slope limit.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
    fail("rasterising");
  // This pass can make low obstacles walkable, so it comes before the two that take away ledges
  // and places without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    fail("the compact height field");
  // The later stages read only the compact field, so the solid one is freed before they allocate.
  solid.reset();
  // Pulls the floor's edges in by the agent's radius, so a path for its centre keeps its sides off
  // the walls. It must come before the regions, which are built from the floor that is left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) fail("eroding");
  // Monotone regions: much the quickest to build, and paths over them are as short once straightened.
  if (!rcBuildRegionsMonotone(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) fail("regions");

  Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    fail("contours");
  Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) fail("polygons");
  // Solids without walkable floor, such as ones too steep or too small, are not an error.
  if (poly->npolys == 0) return nullptr;
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    fail("the detail mesh");
  // The default dtQueryFilter passes a polygon only if it has a flag set, so one left at 0 is
  // closed to the queries.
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
  // Detour takes these in world units, where the Recast settings above are in cells.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) fail("the mesh data");

  std::unique_ptr<NavMesh> out(new NavMesh());
  out->settings_ = settings;
  out->mesh_ = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh owns the data only once init succeeds, so on failure it is
  // freed here.
  if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    fail("the mesh");
  }
  out->query_ = dtAllocNavMeshQuery();
  if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, kQueryNodes))) fail("the query");
  return out;
}

NavMesh::~NavMesh() {
  // The query points into the mesh, so it goes first.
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
  // Finding no polygon is a success to Detour, with ref 0, so callers test ref before they use the
  // point.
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
  Nearest a = nearest(*query_, from, reach), b = nearest(*query_, to, reach);
  if (!a.ref || !b.ref) return out;
  dtQueryFilter filter;
  std::vector<dtPolyRef> polys(kMaxPolys);
  int count = 0;
  dtStatus status = query_->findPath(a.ref, b.ref, a.point, b.point, &filter, polys.data(), &count, kMaxPolys);
  if (dtStatusFailed(status) || count == 0) return out;
  // Detour also succeeds when the goal is cut off, giving the way to the polygon it found nearest
  // to it. So the last polygon must be the goal's own and the search must not have been cut short.
  out.complete = polys[static_cast<std::size_t>(count - 1)] == b.ref && !dtStatusDetail(status, DT_PARTIAL_RESULT) &&
                 !dtStatusDetail(status, DT_OUT_OF_NODES);
  float end[3] = {b.point[0], b.point[1], b.point[2]};
  // A partial path ends at the point of its last polygon closest to the goal, since the goal
  // itself lies outside it.
  if (!out.complete) query_->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], b.point, end, nullptr);
  // Every polygon edge crossed is a corner too, so heights between corners follow stairs and ramps.
  std::vector<float> points(static_cast<std::size_t>(kMaxPolys) * 3);
  int n = 0;
  // out may already be marked complete, so a failure returns a fresh path instead.
  if (dtStatusFailed(query_->findStraightPath(a.point, end, polys.data(), count, points.data(), nullptr, nullptr, &n,
                                              kMaxPolys, DT_STRAIGHTPATH_ALL_CROSSINGS)))
    return {};
  for (int i = 0; i < n; ++i) {
    Vec3 p = vec(&points[static_cast<std::size_t>(i) * 3]);
    // Crossings at a shared polygon vertex can give the same point twice; dropping repeats avoids
    // corners with no length between them.
    if (out.corners.empty() || distance(out.corners.back(), p) > 1e-4f) out.corners.push_back(p);
  }
  return out;
}

std::optional<NavRayHit> NavMesh::raycast(Vec3 from, Vec3 to, float reach) const {
  Nearest a = nearest(*query_, from, reach);
  if (!a.ref) return std::nullopt;
  dtQueryFilter filter;
  const float end[3] = {to.x, to.y, to.z};
  dtRaycastHit hit{};
  std::vector<dtPolyRef> polys(kMaxPolys);
  // The polygons crossed are kept because the last one gives the floor height at the end of the
  // ray.
  hit.path = polys.data();
  hit.maxPath = kMaxPolys;
  if (dtStatusFailed(query_->raycast(a.ref, a.point, end, &filter, 0, &hit))) return std::nullopt;
  NavRayHit out;
  // Detour sets t to FLT_MAX when the ray meets no wall. Otherwise t is the share of the way
  // covered: 0.25 on a ray 8 long stops it after 2.
  out.blocked = hit.t < FLT_MAX;
  Vec3 start = vec(a.point);
  out.point = out.blocked ? start + (to - start) * hit.t : to;
  // Detour casts the ray in the ground plane, so the height worked out above is only that of a
  // straight line. The last polygon's height replaces it, unless the point isn't over that
  // polygon.
  if (hit.pathCount > 0) {
    float height = out.point.y;
    const float at[3] = {out.point.x, out.point.y, out.point.z};
    if (dtStatusSucceed(query_->getPolyHeight(polys[static_cast<std::size_t>(hit.pathCount - 1)], at, &height)))
      out.point.y = height;
  }
  return out;
}

bool NavMesh::reachable(Vec3 from, Vec3 to, float reach) const {
  NavPath path = findPath(from, to, reach);
  // A path that only gets near the goal has corners too, so complete is what tells the two apart.
  return path.complete && !path.corners.empty();
}

}  // namespace engine
