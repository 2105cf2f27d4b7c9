// Models: the shipped files load into the engine's space, hostile files are refused, and renderers
// find their models and joints through the art library.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/desktop/PngFile.h"
#include "platform/engine/content/ContentError.h"
#include "platform/engine/content/ContentLimits.h"
#include "platform/engine/render/ArtLibrary.h"
#include "platform/engine/render/GltfScan.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ModelLoader.h"
#include "platform/engine/render/PngDecode.h"
#include "support/GlbFile.h"
#include "support/Harness.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// GAME_SOURCE_DIR comes from the build, so the shipped files are found whatever directory the
// tests run from.
const std::filesystem::path kContent = std::filesystem::path(GAME_SOURCE_DIR) / "content";

using harness::glb;

// Parses the bytes and returns what the ContentError says, or "" when the parser accepts them, so
// comparing with "" checks for acceptance. Any other exception passes through and fails the test.
// The path handed over only names the model in messages: the bytes come from memory.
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
  // The last level is a single pixel, and its four bytes are the four channels.
  EXPECT_EQ(t.levels.back().size(), 4u);
  EXPECT_NEAR(m->boundsMin().y, 0, 1e-4);
  EXPECT_NEAR(m->boundsMax().y, 1, 1e-4);
  EXPECT_NEAR(m->boundsMax().z, 0.53, 1e-4);
  EXPECT_GT(m->triangleCount(), 12u);
  // The mirror from the file's space turns the triangles back over: each faces along its normals,
  // and the front of the crate (+z in the engine) has normals along +z.
  bool sawFront = false;
  // Takes the indices three at a time; testing i + 2 keeps the loop from reading past the list if
  // its length were not a multiple of three.
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    const ModelVertex &a = part.vertices[part.indices[i]], &b = part.vertices[part.indices[i + 1]],
                      &c = part.vertices[part.indices[i + 2]];
    // The cross product of two edges points to the side the triangle faces, so a positive dot
    // product with the normal means that winding and normals agree. If only the positions were
    // mirrored and the index order kept, the product would turn negative.
    EXPECT_GT(dot(cross(b.position - a.position, c.position - a.position), a.normal), 0)
        << "triangle " << i / 3;
    // The crate's front lies at z = 0.53, so 0.52 picks out vertices on that face alone. Agreement
    // of winding and normals says nothing about which way the front points; this check does.
    sawFront |= a.position.z > 0.52f && a.normal.z > 0.99f;
  }
  EXPECT_TRUE(sawFront);
}

TEST(Models, FilesThatAreNotSelfContainedBinaryGltfAreRefused) {
  std::string buffer = R"({"asset":{"version":"2.0"},"buffers":[{"uri":"side.bin","byteLength":4}]})";
  // Data embedded in the JSON is refused as well: a buffer's bytes may come from the binary chunk
  // and nowhere else.
  std::string dataUri =
      R"({"asset":{"version":"2.0"},"buffers":[{"uri":"data:application/octet-stream;base64,AAAA","byteLength":3}]})";
  std::string image = R"({"asset":{"version":"2.0"},"images":[{"uri":"../../etc/passwd.png"}]})";
  std::string truncated = glb(R"({"asset":{"version":"2.0"}})");
  // One byte fewer than the header declares, so the length check is what refuses it.
  truncated.pop_back();
  // The 400 brackets are all closed, which leaves the JSON well formed and its depth as the only
  // ground for refusal. The case below expects just the file's name, so the wording of that
  // message is left open.
  std::string deep =
      glb(R"({"asset":{"version":"2.0"},"extras":)" + std::string(400, '[') + std::string(400, ']') + "}");
  // The file has no meshes at all, so index 3 points at nothing.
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
  // An accepted file gives "", in which none of the expected texts can be found, so wrongly
  // accepting one fails here too.
  for (const Case& c : cases) EXPECT_NE(refusal(c.bytes).find(c.says), std::string::npos) << refusal(c.bytes);
}

// A skinned, animated triangle with every kind of data a model holds, each in a buffer view of its
// own: the base the hostile cases below break one piece of.
struct Triangle {
  // Byte offsets of the pieces in the binary chunk, in the order of their views and accessors.
  enum Piece { Positions, Normals, Uvs, Weights, Joints, Indices, Matrices, Times, Keys, kPieces };
  // Piece i runs from kAt[i] up to kAt[i + 1], and the last entry is the size of the whole chunk.
  // Positions take 3 vertices of 12 bytes, 0 to 36. The three 2-byte indices end at 162, and two
  // bytes of padding bring the matrix floats to 164, a multiple of 4. Adding or resizing a piece
  // means shifting all the offsets after it.
  static constexpr std::size_t kAt[kPieces + 1] = {0, 36, 72, 96, 144, 156, 164, 228, 236, 260};

  nlohmann::json json;
  // Starts as zeros, so the joints and the padding after the indices hold defined bytes without
  // being written.
  std::string bin = std::string(kAt[kPieces], '\0');

  Triangle() {
    float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    float uvs[] = {0, 0, 1, 0, 0, 1};
    float weights[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::uint16_t indices[] = {0, 1, 2};
    float identity[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float times[] = {0, 1};
    float keys[] = {0, 0, 0, 0, 1, 0};
    write(Positions, positions, sizeof positions);
    write(Normals, normals, sizeof normals);
    write(Uvs, uvs, sizeof uvs);
    write(Weights, weights, sizeof weights);
    write(Indices, indices, sizeof indices);
    write(Matrices, identity, sizeof identity);
    write(Times, times, sizeof times);
    write(Keys, keys, sizeof keys);
    // Joints stay 0: every vertex hangs from the skin's one joint.
    using nlohmann::json;
    json views = json::array(), accessors = json::array();
    // Type and component type of each piece, in the order of Piece. They must match the arrays
    // written above: 5126 is glTF's number for a float, 5123 for an unsigned 16-bit integer and
    // 5121 for an unsigned byte.
    const std::pair<const char*, int> kinds[kPieces] = {{"VEC3", 5126}, {"VEC3", 5126},   {"VEC2", 5126},
                                                        {"VEC4", 5126}, {"VEC4", 5121},   {"SCALAR", 5123},
                                                        {"MAT4", 5126}, {"SCALAR", 5126}, {"VEC3", 5126}};
    // Counts are in elements of the type, not in numbers or bytes: the keys are 2 VEC3, which is 6
    // floats or 24 bytes. Times and keys both count 2, one value for each time.
    const int counts[kPieces] = {3, 3, 3, 3, 3, 3, 1, 2, 2};
    for (int i = 0; i < kPieces; ++i) {
      // The length is the distance to the next piece, so the view of the indices is 8 bytes long,
      // padding included, while its accessor reads 6.
      views.push_back({{"buffer", 0}, {"byteOffset", kAt[i]}, {"byteLength", kAt[i + 1] - kAt[i]}});
      // View i and accessor i belong to the same piece, which lets a Piece value stand for either
      // number in the JSON below and in the cases that spoil it.
      accessors.push_back({{"bufferView", i},
                           {"componentType", kinds[i].second},
                           {"count", counts[i]},
                           {"type", kinds[i].first}});
    }
    accessors[Indices]["count"] = 3;
    // The using declaration above makes plain `json` mean the library's type inside this
    // constructor, so the member has to be reached through `this`.
    this->json = {
        {"asset", {{"version", "2.0"}}},
        {"buffers", {{{"byteLength", kAt[kPieces]}}}},
        {"bufferViews", views},
        {"accessors", accessors},
        {"meshes",
         {{{"name", "Tri"},
           {"primitives",
            {{{"attributes",
               {{"POSITION", Positions},
                {"NORMAL", Normals},
                {"TEXCOORD_0", Uvs},
                {"WEIGHTS_0", Weights},
                {"JOINTS_0", Joints}}},
              {"indices", Indices}}}}}}},
        {"nodes", {{{"name", "Body"}, {"mesh", 0}, {"skin", 0}, {"children", {1}}}, {{"name", "Bone"}}}},
        {"skins", {{{"joints", {1}}, {"inverseBindMatrices", Matrices}}}},
        {"animations",
         {{{"name", "Wave"},
           {"samplers", {{{"input", Times}, {"output", Keys}}}},
           {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}}},
    };
  }

  // Copies raw bytes into a piece, starting `skip` bytes in. Nothing checks the range: the caller
  // must keep skip + size within the piece, or the write runs into the next one.
  void write(Piece piece, const void* data, std::size_t size, std::size_t skip = 0) {
    std::memcpy(bin.data() + kAt[piece] + skip, data, size);
  }
  // The index counts single floats, not vertices: index 4 of Positions is the y of the second
  // vertex, at byte 16 of the piece.
  void putFloat(Piece piece, std::size_t index, float value) { write(piece, &value, 4, index * 4); }
  // Packs the JSON and the binary as they are at the time of the call, so changes made to either
  // after construction reach the file.
  std::string bytes() const { return glb(json.dump(), bin); }
};

TEST(Models, HostileNumbersIndicesAndReferencesAreRefusedNamingTheFileAndTheFault) {
  // The unspoiled triangle has to load first; otherwise the cases below could be refused for a
  // fault they all share.
  ASSERT_EQ(refusal(Triangle().bytes()), "");
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void(Triangle&)> spoil;
    const char* says;
  } cases[] = {
      {"position not a number", [&](Triangle& t) { t.putFloat(Triangle::Positions, 4, nan); },
       "'POSITION': the number nan"},
      {"normal endless", [&](Triangle& t) { t.putFloat(Triangle::Normals, 2, -inf); },
       "'NORMAL': the number -inf"},
      {"uv past 1e9", [&](Triangle& t) { t.putFloat(Triangle::Uvs, 1, 2e9f); },
       "'TEXCOORD_0': the number 2e+09"},
      {"weight not a number", [&](Triangle& t) { t.putFloat(Triangle::Weights, 0, nan); }, "'WEIGHTS_0'"},
      {"bind matrix endless", [&](Triangle& t) { t.putFloat(Triangle::Matrices, 12, inf); },
       "'inverseBindMatrices'"},
      {"key time endless", [&](Triangle& t) { t.putFloat(Triangle::Times, 1, inf); }, "'clip times'"},
      {"key value past 1e9", [&](Triangle& t) { t.putFloat(Triangle::Keys, 4, -1e10f); }, "'clip values'"},
      {"node translation past 1e9",
       [](Triangle& t) {
         // Node 1 is the bone, which draws no mesh: its numbers are checked all the same.
         t.json["nodes"][1]["translation"] = {0, 1e12, 0};
       },
       "'translation'"},
      {"node scale past 1e9",
       [](Triangle& t) {
         // The limit holds for the magnitude, so a large negative number is refused as well.
         t.json["nodes"][1]["scale"] = {1, 1, -2e9};
       },
       "'scale'"},
      {"colour past 1e9",
       [](Triangle& t) {
         // No primitive uses this material, and it is still checked.
         t.json["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 1e10, 1}}}}}};
       },
       "'baseColorFactor'"},
      {"vertex index past the vertices",
       [](Triangle& t) {
         // The vertices are 0 to 2, so 3 is the first index out of range. It replaces the second
         // index, 2 bytes in.
         std::uint16_t past = 3;
         t.write(Triangle::Indices, &past, 2, 2);
       },
       "mesh 'Tri' indexes past its vertices"},
      {"joint past the skin",
       [](Triangle& t) {
         // Each vertex has four joint bytes, so byte 5 is the second slot of vertex 1, the slot
         // that carries its weight of 1. The skin has one joint, which makes 0 the only valid
         // value.
         std::uint8_t joint = 1;
         t.write(Triangle::Joints, &joint, 1, 5);
       },
       "names a joint its skin lacks"},
      {"skin joint a missing node", [](Triangle& t) { t.json["skins"][0]["joints"] = {7}; },
       "skin '' names a missing node"},
      {"clip of a missing node",
       [](Triangle& t) { t.json["animations"][0]["channels"][0]["target"]["node"] = -3; },
       "clip 'Wave' names a missing node"},
      {"child a missing node", [](Triangle& t) { t.json["nodes"][1]["children"] = {2}; }, "missing child"},
      {"node its own parent", [](Triangle& t) { t.json["nodes"][1]["children"] = {1}; }, "two parents"},
      {"accessor past its view", [](Triangle& t) { t.json["accessors"][Triangle::Normals]["count"] = 4; },
       "NORMAL reaches past its buffer"},
      {"accessor offset past its view",
       [](Triangle& t) { t.json["accessors"][Triangle::Keys]["byteOffset"] = 4'000'000'000u; },
       "reaches past"},
      {"stride that would wrap the sums",
       [](Triangle& t) {
         // With three keys the last one starts 2 * 2^63 = 2^64 bytes in, which wraps to 0 in 64
         // bits and would seem to fit the view. The count must go up to 3 for this: with the
         // original two keys the product is 2^63 and does not wrap.
         t.json["bufferViews"][Triangle::Keys]["byteStride"] = std::uint64_t{1} << 63;
         t.json["accessors"][Triangle::Keys]["count"] = 3;
       },
       "byteStride"},
      {"view past its buffer",
       [](Triangle& t) { t.json["bufferViews"][Triangle::Times]["byteLength"] = 0xFFFFFFFFu; },
       "buffer view 7 reaches past its buffer"},
      // The reader hands an image's view to the picture decoder as it stands: it is checked first.
      {"image in a view past its buffer",
       [](Triangle& t) {
         // The triangle's own views are 0 to 8, so the pushed one gets number 9, the value of
         // kPieces, which the image then names.
         t.json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 200}, {"byteLength", 1 << 20}});
         t.json["images"] = {{{"bufferView", Triangle::kPieces}, {"mimeType", "image/png"}}};
       },
       "buffer view 9 reaches past its buffer (1048576 bytes from byte 200 of 260)"},
      {"image in a view that starts past its buffer",
       [](Triangle& t) {
         // Here the offset alone, 2147483648, lies past the 260 bytes, before any length is added.
         t.json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 1u << 31}, {"byteLength", 8}});
         t.json["images"] = {{{"bufferView", Triangle::kPieces}, {"mimeType", "image/png"}}};
       },
       "buffer view 9 reaches past its buffer"},
      {"view offset not a whole number", [](Triangle& t) { t.json["bufferViews"][0]["byteOffset"] = -4; },
       "buffer view 0: byteOffset is not a whole number from 0"},
      {"view of a missing buffer", [](Triangle& t) { t.json["bufferViews"][2]["buffer"] = 1; },
       "buffer view 2 names a missing buffer"},
      {"buffer without bytes", [](Triangle& t) { t.json["buffers"][0]["byteLength"] = 0; },
       "buffer 0 has no bytes"},
      {"buffer longer than the binary chunk", [](Triangle& t) { t.json["buffers"][0]["byteLength"] = 264; },
       "buffer 0 holds 264 bytes; the file's binary chunk 260"},
      {"a second buffer", [](Triangle& t) { t.json["buffers"].push_back({{"byteLength", 4}}); },
       "more than 1 buffers"},
      {"accessor of a missing view", [](Triangle& t) { t.json["accessors"][0]["bufferView"] = 99; },
       "POSITION names a missing buffer view"},
      {"mesh a missing accessor", [](Triangle& t) { t.json["meshes"][0]["primitives"][0]["indices"] = 42; },
       "accessor out of bounds"},
      {"a matrix count unlike the joints",
       [](Triangle& t) {
         // Two joints against the single matrix in the file. Both nodes exist, so the mismatch in
         // number is the only fault.
         t.json["skins"][0]["joints"] = {0, 1};
       },
       "matrix count"},
  };
  for (const Case& c : cases) {
    // A new triangle for each case, so that one fault does not carry over into the next.
    Triangle t;
    c.spoil(t);
    std::string said = refusal(t.bytes());
    // rfind from position 0 can match only at the start, so this asks that the message begin with
    // the file's name.
    EXPECT_EQ(said.rfind("models/bad.glb: ", 0), 0u) << c.name << ": " << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
  }
}

TEST(Models, NestingAndCopiesPastTheCapsAreRefusedBeforeTheyCostAnything) {
  using nlohmann::json;
  // Nodes in a chain: each drawn one walks the whole chain above it.
  Triangle deep;
  json& nodes = deep.json["nodes"];
  // The triangle brings nodes 0 and 1, already parent and child. With a cap of 64 the loop adds
  // nodes 2 to 64, each the child of the one before, which makes a chain of 65: one too many.
  for (std::size_t i = 2; i < kMaxModelDepth + 1; ++i) {
    nodes[i - 1]["children"] = {i};
    nodes.push_back({{"mesh", 0}});
  }
  EXPECT_NE(refusal(deep.bytes()).find("nest more than 64 deep"), std::string::npos) << refusal(deep.bytes());
  deep.json["nodes"].erase(deep.json["nodes"].size() - 1);
  // The new last node still names the erased one as its child. Left in, that would be refused as a
  // missing child and hide that a chain of exactly 64 is allowed.
  deep.json["nodes"].back().erase("children");
  EXPECT_EQ(refusal(deep.bytes()), "");

  // One mesh of 999 vertices drawn by many nodes.
  Triangle wide;
  constexpr std::size_t kVertices = 999;
  // The new view starts where the binary ends now, so its offset must be taken before the bytes
  // are appended below.
  wide.json["bufferViews"].push_back(
      {{"buffer", 0}, {"byteOffset", wide.bin.size()}, {"byteLength", kVertices * 12}});
  wide.json["accessors"].push_back(
      {{"bufferView", Triangle::kPieces}, {"componentType", 5126}, {"count", kVertices}, {"type", "VEC3"}});
  wide.bin.append(kVertices * 12, '\0');
  // The buffer has to declare its new size, 260 + 11988 = 12248 bytes, or the new view would be
  // refused for reaching past it.
  wide.json["buffers"][0]["byteLength"] = wide.bin.size();
  // Only positions remain, drawn without indices: 999 vertices make 333 whole triangles.
  wide.json["meshes"][0]["primitives"][0] = {{"attributes", {{"POSITION", Triangle::kPieces}}}};
  // Adds the smallest number of nodes whose copies together exceed the cap. Were the cap 2000, i
  // would run over 0, 1 and 2, and three nodes would draw 2997 vertices. The file itself stores
  // the 999 only once.
  for (std::size_t i = 0; i * kVertices <= kMaxModelVertices; ++i)
    wide.json["nodes"].push_back({{"mesh", 0}});
  EXPECT_NE(refusal(wide.bytes()).find("draw more than"), std::string::npos) << refusal(wide.bytes());
}

// One pass over the JSON refuses a file past a budget before the reader builds a document of it, so a
// hostile file costs little more than its bytes.
TEST(Models, BudgetsAndTheReadersMemoryAreCheckedBeforeAnyDocumentIsBuilt) {
  // A list of `n` entries; a binary chunk of `padding` bytes makes the file large enough that its size
  // allows the reader's memory for them.
  auto list = [](const char* key, std::size_t n, const std::string& entry, std::size_t padding = 0) {
    std::string out = std::string(R"({"asset":{"version":"2.0"},")") + key + "\":[";
    // Puts a comma before each entry but the first, which keeps the list valid JSON for any n.
    for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + entry;
    return glb(out + "]}", std::string(padding, '\0'));
  };
  // At twice the file's size plus 4 MiB, 16 MiB of padding allow the reader at least 36 MiB, so
  // the count is what refuses the padded cases. Without padding the allowance itself is reached:
  // 2^18 entries of "0," are 512 KiB, which allows 1 + 4 = 5 MiB.
  constexpr std::size_t kLarge = 16u << 20;
  struct Case {
    const char* name;
    std::string bytes;
    std::string says;
  } cases[] = {
      {"nodes", list("nodes", kMaxModelNodes + 1, "{}", kLarge), "more than 16384 nodes"},
      {"meshes", list("meshes", kMaxModelMeshes + 1, "{}", kLarge), "more than 4096 meshes"},
      {"accessors", list("accessors", kMaxModelAccessors + 1, "{}", kLarge), "more than 16384 accessors"},
      {"nodes the file is too small for", list("nodes", kMaxModelNodes, "{}"),
       "it would take more than 4 MiB to read (2 times its size, and 4 MiB more)"},
      {"many small numbers", list("extensionsUsed", 1 << 18, "0"), "it would take more than 5 MiB to read"},
      {"a binary chunk whose header is past the end",
       [] {
         std::string bytes = glb(R"({"asset":{"version":"2.0"}})", std::string(8, '\0'));
         std::uint32_t length = 16;  // what follows the JSON, header included: the bytes reach 8 past the end
         // The file ends with the chunk's 8-byte header and its 8 bytes of data, so 16 from the
         // end is the chunk's length field. The length of the whole file stays correct, which lets
         // the parser get as far as this chunk.
         std::memcpy(bytes.data() + bytes.size() - 16, &length, 4);
         return bytes;
       }(),
       "its binary chunk reaches past the end of the file"},
      {"a text past the cap", glb(R"({"asset":{"version":"2.0","x":")" + std::string(5000, 'a') + "\"}}"),
       "a text longer than 4096 bytes"},
      {"not JSON", glb(R"({"asset":{"version":"2.0"},,})"), "its JSON chunk is not valid JSON"},
  };
  for (const Case& c : cases) EXPECT_NE(refusal(c.bytes).find(c.says), std::string::npos) << c.name << ": " << refusal(c.bytes);
  // Exactly as many nodes as the cap allows are accepted once the file is large enough, so the
  // same list was refused above for its memory alone.
  EXPECT_EQ(refusal(list("nodes", kMaxModelNodes, "{}", kLarge)), "");
}

TEST(Models, ImagesPastTheSizeCapAreRefusedBeforeTheirPixelsAreRead) {
  harness::TempDir dir;
  // One pixel too wide but only one row high: the side breaks the limit while the picture stays
  // small.
  std::vector<unsigned char> wide((kMaxTextureSide + 1) * 4u, 200);
  ASSERT_EQ(desktop::writePng(dir / "wide.png", static_cast<int>(kMaxTextureSide + 1), 1, wide), "");
  std::ifstream in(dir / "wide.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  DecodedImage image;
  std::string error;
  EXPECT_FALSE(decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image, error));
  EXPECT_NE(error.find("at most " + std::to_string(kMaxTextureSide)), std::string::npos) << error;
  EXPECT_TRUE(image.rgba.empty());
  // A PNG's signature and first chunk take 33 bytes, so 30 end inside the header: cut-off input
  // must return false rather than be read past its end.
  EXPECT_FALSE(decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), 30, image, error));

  // The pixels a model's images may still take together.
  ASSERT_EQ(desktop::writePng(dir / "small.png", 4, 4, std::vector<unsigned char>(64, 9)), "");
  std::ifstream small(dir / "small.png", std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(small), {});
  // Taken only after `bytes` has its new contents, since assigning to the string may move its
  // buffer.
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The last argument is the number of pixels still allowed. The picture has 4 * 4 = 16, so 15
  // refuses it and 16, below, just suffices. The message gives the full cap, not the remainder
  // passed in.
  EXPECT_FALSE(decodePng(data, bytes.size(), image, error, 15));
  EXPECT_NE(error.find("may have at most " + std::to_string(kMaxImagePixels) + " pixels together"),
            std::string::npos)
      << error;
  EXPECT_TRUE(decodePng(data, bytes.size(), image, error, 16)) << error;
}

TEST(Models, APictureSharedByModelsIsDecodedOnceAndGivesEachTheSamePixels) {
  DecodedImages shared;
  // The first rifle comes again at the end, when `shared` already holds what the earlier loads
  // left in it.
  const std::string guns[] = {"models/guns/burst_rifle.glb", "models/guns/elite_rifle.glb",
                              "models/guns/burst_rifle.glb"};
  for (const std::string& gun : guns) {
    // The load without sharing is the reference: size and all mip levels of each texture must come
    // out equal to it.
    auto alone = loadModel(kContent / gun, gun);
    auto withShared = loadModel(kContent / gun, gun, &shared);
    ASSERT_FALSE(alone->textures.empty()) << gun;
    ASSERT_EQ(withShared->textures.size(), alone->textures.size()) << gun;
    for (std::size_t i = 0; i < alone->textures.size(); ++i) {
      EXPECT_EQ(withShared->textures[i].width, alone->textures[i].width) << gun;
      EXPECT_EQ(withShared->textures[i].levels, alone->textures[i].levels) << gun << " image " << i;
    }
  }
}

TEST(Models, TheArtLibraryLoadsEachFileOnceAndOnlyFromItsFolders) {
  harness::Harness h;
  ArtLibrary& art = addArt(h.engine(), kContent);
  // Equal pointers show that the second call returned the model already held, not a second copy.
  EXPECT_EQ(art.model("models/crate.glb"), art.model("models/crate.glb"));
  EXPECT_EQ(art.texture("textures/brick.png")->levels.size(), 8u);
  for (const char* path :
       {"models/../scenes/index.json", "scenes/MainMenu.json", "models/crate.gltf", "/etc/passwd"})
    EXPECT_THROW(art.model(path), ContentError) << path;
  EXPECT_THROW(art.texture("textures/../models/crate.glb"), ContentError);
  // Given a log, the library returns null for a file it cannot load instead of throwing. The
  // second call must return null again without adding a second line, as the count below checks.
  EXPECT_EQ(art.model("models/missing.glb", h.engine().log()), nullptr);
  EXPECT_EQ(art.model("models/missing.glb", h.engine().log()), nullptr);
  EXPECT_EQ(
      std::count_if(h.log().begin(), h.log().end(),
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
  // An index with no material behind it gives the default colour instead of reading out of range.
  EXPECT_EQ(r.baseColor(7), Color{});
  o.transform.setPosition({2, 0, 0});
  // No frame runs after the move, so the matrix must follow the transform at once: (0, 1, 0) moved
  // by 2 along x is (2, 1, 0).
  EXPECT_EQ(r.nodeMatrix(0).transformPoint({0, 1, 0}), (Vec3{2, 1, 0}));

  auto& missing = h.engine().createObject("Ghost").add<MeshRenderer>();
  missing.model = "models/ghost.glb";
  h.frames(1);
  EXPECT_EQ(missing.loaded(), nullptr);
  EXPECT_TRUE(h.logged("models/ghost.glb"));
}

// A model that does not load is skipped and named once; its failure is remembered, so the renderers
// and checks that name it again do not read it again.
TEST(Models, AModelThatFailsIsNamedOnceAndNotReadAgain) {
  harness::TempDir dir;
  std::filesystem::create_directories(dir / "models");
  Triangle broken;
  broken.json["buffers"][0]["byteLength"] = 0;
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the engine reads it.
  std::ofstream(dir / "models/broken.glb", std::ios::binary) << broken.bytes();
  harness::Harness h;
  ArtLibrary& art = addArt(h.engine(), dir.path());
  // Three renderers name the same file, so a failure that was not remembered would show up as
  // three log lines.
  for (int i = 0; i < 3; ++i) h.engine().createObject("Prop").add<MeshRenderer>().model = "models/broken.glb";
  h.frames(1);
  for (MeshRenderer* r : h.engine().findAll<MeshRenderer>()) EXPECT_EQ(r->loaded(), nullptr);
  EXPECT_EQ(std::count_if(h.log().begin(), h.log().end(),
                          [](const std::string& l) {
                            return l == "Art not loaded: models/broken.glb: buffer 0 has no bytes (its byteLength is 0 or missing)";
                          }),
            1);
  std::ofstream(dir / "models/broken.glb", std::ios::binary) << Triangle().bytes();  // mended: not read again
  // The call that throws keeps to the remembered failure too: the file on disk would load by now,
  // and still it is refused.
  EXPECT_THROW(art.model("models/broken.glb"), ContentError);
}
