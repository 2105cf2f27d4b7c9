// Models: the shipped files load into the engine's space, hostile files are refused, and renderers
// find their models and joints through the art library.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/desktop/PngFile.h"
#include "platform/engine/content/ContentError.h"
#include "platform/engine/content/ContentLimits.h"
#include "platform/engine/render/ArtLibrary.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ModelLoader.h"
#include "platform/engine/render/PngDecode.h"
#include "support/Harness.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

const std::filesystem::path kContent = std::filesystem::path(GAME_SOURCE_DIR) / "content";

// A binary glTF holding only `json` and no binary chunk.
std::string glb(std::string json) {
  while (json.size() % 4) json += ' ';
  std::string out(20, '\0');
  auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  put(0, 0x46546C67u);
  put(4, 2);
  put(8, static_cast<std::uint32_t>(20 + json.size()));
  put(12, static_cast<std::uint32_t>(json.size()));
  put(16, 0x4E4F534Au);
  return out + json;
}

std::string refusal(const std::string& bytes) {
  try {
    parseModel(bytes, "models/bad.glb");
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(Models, ACrateLoadsTexturedWithItsFacesOutwardsInTheEngineSpace) {
  auto m = loadModel(kContent / "models/crate.glb", "models/crate.glb");
  ASSERT_EQ(m->nodes.size(), 1u);
  ASSERT_EQ(m->meshes.size(), 1u);
  const MeshPart& part = m->meshes[0].parts.at(0);
  ASSERT_EQ(part.material, 0);
  EXPECT_EQ(m->materials[0].name, "Wood");
  ASSERT_EQ(m->materials[0].texture, 0);
  const Texture& t = m->textures.at(0);
  EXPECT_EQ(t.width, 128);
  ASSERT_EQ(t.levels.size(), 8u);  // 128 down to 1
  EXPECT_EQ(t.levels.back().size(), 4u);
  EXPECT_NEAR(m->boundsMin().y, 0, 1e-4);
  EXPECT_NEAR(m->boundsMax().y, 1, 1e-4);
  EXPECT_NEAR(m->boundsMax().z, 0.53, 1e-4);
  EXPECT_GT(m->triangleCount(), 12u);
  // The mirror from the file's space turns the triangles back over: each faces along its normals,
  // and the front of the crate (+z in the engine) has normals along +z.
  bool sawFront = false;
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    const ModelVertex &a = part.vertices[part.indices[i]], &b = part.vertices[part.indices[i + 1]],
                      &c = part.vertices[part.indices[i + 2]];
    EXPECT_GT(dot(cross(b.position - a.position, c.position - a.position), a.normal), 0) << "triangle " << i / 3;
    sawFront |= a.position.z > 0.52f && a.normal.z > 0.99f;
  }
  EXPECT_TRUE(sawFront);
}

TEST(Models, FilesThatAreNotSelfContainedBinaryGltfAreRefused) {
  std::string buffer = R"({"asset":{"version":"2.0"},"buffers":[{"uri":"side.bin","byteLength":4}]})";
  std::string dataUri = R"({"asset":{"version":"2.0"},"buffers":[{"uri":"data:application/octet-stream;base64,AAAA","byteLength":3}]})";
  std::string image = R"({"asset":{"version":"2.0"},"images":[{"uri":"../../etc/passwd.png"}]})";
  std::string truncated = glb(R"({"asset":{"version":"2.0"}})");
  truncated.pop_back();
  std::string deep = glb(R"({"asset":{"version":"2.0"},"extras":)" + std::string(400, '[') + std::string(400, ']') + "}");
  std::string badIndex = glb(R"({"asset":{"version":"2.0"},"nodes":[{"mesh":3}]})");
  struct Case {
    std::string bytes, says;
  } cases[] = {
      {"PK\x03\x04 not a model at all", "not a binary glTF file"},
      {glb(buffer), "may not name a URI"},
      {glb(dataUri), "may not name a URI"},
      {glb(image), "may not name a URI"},
      {truncated, "length field"},
      {deep, "models/bad.glb"},
      {badIndex, "missing mesh"},
  };
  for (const Case& c : cases) EXPECT_NE(refusal(c.bytes).find(c.says), std::string::npos) << refusal(c.bytes);
}

TEST(Models, ImagesPastTheSizeCapAreRefusedBeforeTheirPixelsAreRead) {
  harness::TempDir dir;
  std::vector<unsigned char> wide((kMaxTextureSide + 1) * 4u, 200);
  ASSERT_EQ(desktop::writePng(dir / "wide.png", static_cast<int>(kMaxTextureSide + 1), 1, wide), "");
  std::ifstream in(dir / "wide.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  DecodedImage image;
  std::string error;
  EXPECT_FALSE(decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image, error));
  EXPECT_NE(error.find("at most " + std::to_string(kMaxTextureSide)), std::string::npos) << error;
  EXPECT_TRUE(image.rgba.empty());
  EXPECT_FALSE(decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), 30, image, error));
}

TEST(Models, TheArtLibraryLoadsEachFileOnceAndOnlyFromItsFolders) {
  harness::Harness h;
  ArtLibrary& art = addArt(h.engine(), kContent);
  EXPECT_EQ(art.model("models/crate.glb"), art.model("models/crate.glb"));
  EXPECT_EQ(art.texture("textures/brick.png")->levels.size(), 8u);
  for (const char* path : {"models/../scenes/index.json", "scenes/MainMenu.json", "models/crate.gltf", "/etc/passwd"})
    EXPECT_THROW(art.model(path), ContentError) << path;
  EXPECT_THROW(art.texture("textures/../models/crate.glb"), ContentError);
  EXPECT_EQ(art.model("models/missing.glb", h.engine().log()), nullptr);
  EXPECT_EQ(art.model("models/missing.glb", h.engine().log()), nullptr);
  EXPECT_EQ(std::count_if(h.log().begin(), h.log().end(),
                          [](const std::string& l) { return l.find("models/missing.glb") != std::string::npos; }),
            1);
}

TEST(Models, AMeshRendererFindsItsModelAndOverridesItsColours) {
  harness::Harness h;
  addArt(h.engine(), kContent);
  SceneObject& o = h.engine().createObject("Crate");
  auto& r = o.add<MeshRenderer>();
  r.model = "models/crate.glb";
  Material tint;
  tint.setColor("_TintColor", {0.5f, 1, 1, 1});
  tint.setColor("_EmissionColor", {0, 0.2f, 0, 1});
  r.materials.push_back(tint);
  h.frames(1);
  ASSERT_NE(r.loaded(), nullptr);
  EXPECT_EQ(r.baseColor(0), (Color{0.5f, 1, 1, 1}));
  EXPECT_EQ(r.emissive(0), (Color{0, 0.2f, 0, 1}));
  EXPECT_EQ(r.baseColor(7), Color{});
  o.transform.setPosition({2, 0, 0});
  EXPECT_EQ(r.nodeMatrix(0).transformPoint({0, 1, 0}), (Vec3{2, 1, 0}));

  auto& missing = h.engine().createObject("Ghost").add<MeshRenderer>();
  missing.model = "models/ghost.glb";
  h.frames(1);
  EXPECT_EQ(missing.loaded(), nullptr);
  EXPECT_TRUE(h.logged("models/ghost.glb"));
}
