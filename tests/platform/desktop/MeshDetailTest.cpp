// The lower detail of far copies: what collapses on the grid goes, the shape's corners and faces stay.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/desktop/MeshDetail.h"
#include "platform/engine/render/ModelLoader.h"

namespace {

using engine::ModelVertex;
using engine::Vec3;

// A square of n × n quads in x-z facing up, 1 m across; then one more quad facing down.
void grid(int n, std::vector<ModelVertex>& vertices, std::vector<std::uint32_t>& indices) {
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      vertices.push_back({{static_cast<float>(x) / n, 0, static_cast<float>(z) / n}, {0, 1, 0}, {}, {}, {}});
  auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (n + 1) + x); };
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x)
      indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
}

TEST(MeshDetail, AFineGridCollapsesToFewTrianglesOverItsOwnVertices) {
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;
  grid(16, vertices, indices);
  std::vector<std::uint32_t> coarse = desktop::coarserTriangles(vertices, indices, 0.25f);
  ASSERT_FALSE(coarse.empty());
  EXPECT_LE(coarse.size(), indices.size() / 8);
  for (std::uint32_t i : coarse) EXPECT_LT(i, vertices.size());
  // No triangle is left with two corners in one place.
  for (std::size_t t = 0; t < coarse.size(); t += 3)
    EXPECT_TRUE(coarse[t] != coarse[t + 1] && coarse[t + 1] != coarse[t + 2] && coarse[t] != coarse[t + 2]);
}

TEST(MeshDetail, NothingWhenItWouldSaveTooLittleOrTheCellMeansNothing) {
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;
  grid(2, vertices, indices);
  EXPECT_TRUE(desktop::coarserTriangles(vertices, indices, 0.01f).empty());  // every vertex its own cell
  EXPECT_TRUE(desktop::coarserTriangles(vertices, indices, 0).empty());
  // Faces turned apart never share a vertex, even in one cell: a thin box keeps its two sides.
  std::vector<ModelVertex> sides = vertices;
  for (ModelVertex v : vertices) sides.push_back({v.position, {0, -1, 0}, {}, {}, {}});
  std::vector<std::uint32_t> both = indices;
  for (std::uint32_t i : indices) both.push_back(i + static_cast<std::uint32_t>(vertices.size()));
  std::vector<std::uint32_t> coarse = desktop::coarserTriangles(sides, both, 1.5f);
  ASSERT_EQ(coarse.size(), 0u);  // all of one side falls in one cell: nothing is left of either
  coarse = desktop::coarserTriangles(sides, both, 0.6f);
  for (std::size_t t = 0; t < coarse.size(); t += 3)
    for (int k = 1; k < 3; ++k)
      EXPECT_EQ(sides[coarse[t]].normal.y, sides[coarse[t + static_cast<std::size_t>(k)]].normal.y);
}

TEST(MeshDetail, TheSoldiersLowerDetailKeepsItsHeight) {
  auto model = engine::loadModel(std::filesystem::path(GAME_SOURCE_DIR) / "content/models/soldier.glb", "soldier");
  std::size_t full = 0, fewer = 0;
  for (const engine::ModelMesh& mesh : model->meshes)
    for (const engine::MeshPart& p : mesh.parts) {
      Vec3 low{1e9f, 1e9f, 1e9f}, high = -low;
      for (const ModelVertex& v : p.vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
      }
      std::vector<std::uint32_t> coarse = desktop::coarserTriangles(p.vertices, p.indices, (high - low).length() / 8);
      full += p.indices.size();
      fewer += coarse.empty() ? p.indices.size() : coarse.size();
      if (coarse.empty()) continue;
      float top = -1e9f, bottom = 1e9f;
      for (std::uint32_t i : coarse) {
        top = std::max(top, p.vertices[i].position.y);
        bottom = std::min(bottom, p.vertices[i].position.y);
      }
      EXPECT_GT(top - bottom, (high.y - low.y) * 0.7f);
    }
  EXPECT_LT(fewer * 2, full);  // 1560 triangles, 628 at lower detail
}

}  // namespace
