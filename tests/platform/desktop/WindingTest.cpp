// Back faces are not drawn, so every triangle of every shape and shipped model must wind the same
// way round seen from the side its normals face (clockwise on screen, in the engine's left-handed
// space), unless its material is marked double-sided.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/ShapeMeshes.h"
#include "platform/engine/render/ModelLoader.h"

namespace {

using engine::Vec3;

// Triangles whose corners turn against the normals they carry; slivers too thin to tell are let be.
int turnedOver(const std::vector<Vec3>& corners, const std::vector<Vec3>& normals) {
  int wrong = 0;
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
    Vec3 face = engine::cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i]);
    Vec3 normal = normals[i] + normals[i + 1] + normals[i + 2];
    if (face.length() < 1e-9f || normal.length() < 1e-6f) continue;
    if (engine::dot(face.normalized(), normal.normalized()) < 0.05f) ++wrong;
  }
  return wrong;
}

TEST(Winding, EveryShapeFacesOutwards) {
  for (std::size_t s = 0; s < engine::kShapeNames.size(); ++s) {
    std::vector<float> v = desktop::ShapeMeshes::build(static_cast<engine::Shape>(s));
    std::vector<Vec3> corners, normals;
    for (std::size_t i = 0; i + 6 <= v.size(); i += 6) {
      corners.push_back({v[i], v[i + 1], v[i + 2]});
      normals.push_back({v[i + 3], v[i + 4], v[i + 5]});
      // Outwards means away from the shape's middle, on its side that the normal names.
      EXPECT_GE(engine::dot(normals.back(), corners.back()), 0) << engine::kShapeNames[s];
    }
    EXPECT_EQ(turnedOver(corners, normals), 0) << engine::kShapeNames[s];
  }
}

TEST(Winding, EveryShippedModelFacesOutwards) {
  std::filesystem::path dir = std::filesystem::path(GAME_SOURCE_DIR) / "content/models";
  int models = 0;
  for (const auto& file : std::filesystem::directory_iterator(dir)) {
    if (file.path().extension() != ".glb") continue;
    ++models;
    auto model = engine::loadModel(file.path(), file.path().filename().string());
    for (const engine::ModelMesh& mesh : model->meshes)
      for (const engine::MeshPart& part : mesh.parts) {
        if (part.material >= 0 && model->materials[static_cast<std::size_t>(part.material)].doubleSided) continue;
        std::vector<Vec3> corners, normals;
        for (std::uint32_t i : part.indices) {
          corners.push_back(part.vertices[i].position);
          normals.push_back(part.vertices[i].normal);
        }
        EXPECT_EQ(turnedOver(corners, normals), 0)
            << file.path().filename().string() << " mesh " << mesh.name << " of " << part.indices.size() / 3;
      }
  }
  EXPECT_GT(models, 0);
}

}  // namespace
