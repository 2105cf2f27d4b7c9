// How the 3D pass composes what overlaps, read from the pixels of a small hand-made scene under the
// private X display: see-through shapes and model parts blend back to front whatever order they were
// made in, and a soft sprite fades out where it meets the wall behind it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/desktop/Presenter.h"
#include "platform/desktop/SceneryCells.h"
#include "platform/desktop/TestDisplay.h"
#include "platform/engine/render/ArtLibrary.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ShapeRenderer.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace {

using engine::Color;
using engine::Vec3;

// models/`name` under `content`: a 1 × 1 square facing -z round its middle, its one material of
// `alpha` (half see-through by default, as a window's glass is).
void writePane(const std::filesystem::path& content, const std::string& name = "pane.glb", float alpha = 0.5f) {
  const float positions[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
  const float normals[] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
  const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
  std::string bin(sizeof positions + sizeof normals + sizeof indices + 4, '\0');
  std::memcpy(bin.data(), positions, sizeof positions);
  std::memcpy(bin.data() + 48, normals, sizeof normals);
  std::memcpy(bin.data() + 96, indices, sizeof indices);
  using nlohmann::json;
  auto view = [](int at, int bytes) { return json{{"buffer", 0}, {"byteOffset", at}, {"byteLength", bytes}}; };
  auto accessor = [](int view, int type, int count, const char* shape) {
    return json{{"bufferView", view}, {"componentType", type}, {"count", count}, {"type", shape}};
  };
  json doc = {{"asset", {{"version", "2.0"}}},
              {"buffers", {{{"byteLength", bin.size()}}}},
              {"bufferViews", {view(0, 48), view(48, 48), view(96, 12)}},
              {"accessors", {accessor(0, 5126, 4, "VEC3"), accessor(1, 5126, 4, "VEC3"), accessor(2, 5123, 6, "SCALAR")}},
              {"materials", {{{"name", "Glass"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 1, alpha}}}}}}},
              {"meshes", {{{"name", "Pane"},
                           {"primitives", {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}},
                                            {"indices", 2}, {"material", 0}}}}}}},
              {"nodes", {{{"name", "Pane"}, {"mesh", 0}}}}};
  std::string text = doc.dump();
  while (text.size() % 4) text += ' ';
  auto word = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  std::filesystem::create_directories(content / "models");
  std::ofstream(content / "models" / name, std::ios::binary)
      << word(0x46546C67u) << word(2) << word(static_cast<std::uint32_t>(28 + text.size() + bin.size()))
      << word(static_cast<std::uint32_t>(text.size())) << word(0x4E4F534Au) << text
      << word(static_cast<std::uint32_t>(bin.size())) << word(0x004E4942u) << bin;
}

class SceneLook : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY(display_);
    engine::SceneObject& eye = h.engine().createObject("Eye");
    eye.tag = "MainCamera";
    engine::Camera& camera = eye.add<engine::Camera>();
    camera.clearColor = {0, 0, 0, 1};
    desktop::PresenterOptions o;
    o.window.vsync = false;
    o.audio = false;
    window_ = std::make_unique<desktop::Presenter>(h.engine(), o);
  }

  // A shape straight ahead of the eye (which looks along +z from the origin).
  engine::ShapeRenderer& shape(engine::Shape kind, Vec3 at, Vec3 scale, Color color) {
    engine::SceneObject& o = h.engine().createObject("Shape");
    o.transform.setPosition(at);
    o.transform.setLocalScale(scale);
    engine::ShapeRenderer& r = o.add<engine::ShapeRenderer>();
    r.shape = kind;
    r.color = color;
    return r;
  }

  // The pane model (see writePane), tinted keeping its alpha.
  engine::MeshRenderer& pane(Vec3 at, float across, Color tint, const std::string& model = "models/pane.glb") {
    engine::SceneObject& o = h.engine().createObject("Pane");
    o.transform.setPosition(at);
    o.transform.setLocalScale({across, across, 1});
    engine::MeshRenderer& r = o.add<engine::MeshRenderer>();
    r.model = model;
    r.castShadows = false;
    r.materials.resize(1);
    r.materials[0].setColor("_Color", tint);
    return r;
  }

  // The middle pixel of a freshly drawn frame.
  Color middle() {
    h.frames(1);
    window_->draw();
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    window_->readFrame(rgba, width, height);
    const unsigned char* p = &rgba[(static_cast<std::size_t>(height / 2) * width + width / 2) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }

  std::unique_ptr<desktop::VirtualDisplay> display_;
  harness::Harness h;
  std::unique_ptr<desktop::Presenter> window_;
};

TEST_F(SceneLook, SeeThroughShapesBlendFarthestFirstWhateverTheirOrder) {
  // Made near first: drawn in that order, the far blue pane would cover the near red one.
  shape(engine::Shape::Quad, {0, 0, 4}, {3, 3, 1}, {1, 0, 0, 0.5f});
  shape(engine::Shape::Quad, {0, 0, 8}, {6, 6, 1}, {0, 0, 1, 0.5f});
  // A box of another kind behind both, so the order has to hold across shapes too.
  shape(engine::Shape::Box, {0, 0, 6}, {4, 4, 0.1f}, {0, 1, 0, 0.5f});
  Color seen = middle();
  // Near red over green over blue: each layer halves what lies under it.
  EXPECT_GT(seen.r, seen.g);
  EXPECT_GT(seen.g, seen.b);
  EXPECT_GT(seen.b, 0.0f);
}

TEST_F(SceneLook, SeeThroughModelPartsSortAmongTheShapes) {
  harness::TempDir content;
  writePane(content.path());
  engine::addArt(h.engine(), content.path());
  // Made near first, with a see-through shape between them: a window seen through a window with a
  // pane of smoke between, in the order a level might list them.
  pane({0, 0, 4}, 3, {1, 0, 0, 0.5f});
  shape(engine::Shape::Box, {0, 0, 6}, {5, 5, 0.1f}, {0, 1, 0, 0.5f});
  pane({0, 0, 8}, 6, {0, 0, 1, 0.5f});
  Color seen = middle();
  EXPECT_GT(seen.r, seen.g);
  EXPECT_GT(seen.g, seen.b);
  EXPECT_GT(seen.b, 0.0f);
}

TEST_F(SceneLook, ASoftSpriteFadesWhereItMeetsTheWallBehindIt) {
  shape(engine::Shape::Box, {0, 0, 10}, {20, 20, 0.2f}, {0.3f, 0.3f, 0.3f, 1});
  Color wall = middle();
  engine::ShapeRenderer& puff = shape(engine::Shape::Sprite, {0, 0, 7}, {2, 2, 2}, {1, 0.9f, 0.2f, 1});
  Color clear = middle();  // three metres in front of the wall: the puff shows in full
  puff.object().transform.setPosition({0, 0, 9.86f});  // a few centimetres off it
  Color touching = middle();
  EXPECT_GT(clear.r - wall.r, 0.3f);
  EXPECT_LT(touching.r - wall.r, (clear.r - wall.r) * 0.3f);
  EXPECT_GE(touching.r, wall.r - 1.0f / 255);
}

TEST_F(SceneLook, StillModelsDrawAsOneMeshAndLeaveItWhenTheyMove) {
  harness::TempDir content;
  writePane(content.path(), "wall_a.glb", 1);
  writePane(content.path(), "wall_b.glb", 1);
  writePane(content.path(), "wall_c.glb", 1);
  engine::addArt(h.engine(), content.path());
  // Three models in one cell (x from 0 to 64 m): three calls while they are new.
  pane({2, 0, 6}, 1.5f, {0, 0, 1, 1}, "models/wall_a.glb");
  engine::MeshRenderer& front = pane({0.3f, 0, 6}, 1.5f, {1, 0, 0, 1}, "models/wall_b.glb");
  pane({4, 0, 6}, 1.5f, {0, 0, 1, 1}, "models/wall_b.glb");
  pane({3, 0, 7}, 1.5f, {0, 0, 1, 1}, "models/wall_c.glb");
  Color fresh = middle();
  int freshCalls = window_->stats().calls;
  for (int i = 0; i < desktop::SceneryCells::kSettleFrames + 1; ++i) middle();
  Color still = middle();
  // One mesh for the cell: its depth first, then its colours.
  EXPECT_EQ(freshCalls, 3);
  EXPECT_EQ(window_->stats().calls, 2);
  EXPECT_NEAR(still.r, fresh.r, 2.0f / 255);
  EXPECT_NEAR(still.b, fresh.b, 2.0f / 255);
  EXPECT_GT(still.r, 0.2f);
  // Moved away, it leaves its cell's mesh: nothing stays behind where it stood.
  front.object().transform.setPosition({0, 5, 6});
  Color after = middle();
  EXPECT_LT(after.r, 0.05f);
}

}  // namespace
