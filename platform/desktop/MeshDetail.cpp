// Vertex clustering: one vertex a grid cell and facing.
#include "platform/desktop/MeshDetail.h"

#include <cmath>
#include <unordered_map>

namespace desktop {

namespace {

// Which of the six axis directions the normal leans to most.
int facing(engine::Vec3 n) {
  float ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
  if (ax >= ay && ax >= az) return n.x >= 0 ? 0 : 1;
  if (ay >= az) return n.y >= 0 ? 2 : 3;
  return n.z >= 0 ? 4 : 5;
}

}  // namespace

std::vector<std::uint32_t> coarserTriangles(const std::vector<engine::ModelVertex>& vertices,
                                            const std::vector<std::uint32_t>& indices, float cell) {
  std::vector<std::uint32_t> out;
  if (!(cell > 0) || indices.size() < 3) return out;
  // Grid coordinates kept within 20 bits each, so a key packs cell and facing into 63 bits.
  auto coordinate = [&](float v) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(v / cell)) & 0xfffff);
  };
  std::unordered_map<std::uint64_t, std::uint32_t> first;
  std::vector<std::uint32_t> kept(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const engine::ModelVertex& v = vertices[i];
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z)) {
      kept[i] = static_cast<std::uint32_t>(i);
      continue;
    }
    std::uint64_t key = coordinate(v.position.x) | coordinate(v.position.y) << 20 | coordinate(v.position.z) << 40 |
                        static_cast<std::uint64_t>(facing(v.normal)) << 60;
    kept[i] = first.try_emplace(key, static_cast<std::uint32_t>(i)).first->second;
  }
  out.reserve(indices.size());
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= kept.size() || b >= kept.size() || c >= kept.size()) continue;
    a = kept[a];
    b = kept[b];
    c = kept[c];
    if (a == b || b == c || a == c) continue;
    out.insert(out.end(), {a, b, c});
  }
  // Not worth a second list of indices unless it saves a quarter.
  if (out.size() * 4 > indices.size() * 3) out.clear();
  return out;
}

}  // namespace desktop
