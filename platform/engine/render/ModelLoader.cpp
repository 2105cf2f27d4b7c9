// Binary glTF to the engine's model. The file's right-handed space (+z towards the viewer's back) is
// mirrored into the engine's left-handed one by negating z, which also turns every triangle over.
// Nothing outside the file is ever read: a URI of any kind is refused before the parser sees it.
#include "platform/engine/render/ModelLoader.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>

#include "platform/engine/content/ContentError.h"
#include "platform/engine/content/ContentLimits.h"
#include "platform/engine/render/GltfScan.h"
#include "platform/engine/render/PngDecode.h"

namespace engine {

namespace {

namespace gl = tinygltf;

// Turns the bytes of one binary glTF file into a finished Model, or throws ContentError.
// parseModel runs the steps in order: checkContainer tests the header and chunk lengths and scans
// the JSON, tinygltf parses the bytes and hands embedded images to decodeImage, and a Builder
// converts the parsed document. ImageReading carries the pixel budget and the image findings from
// the callback to the Builder, so the Builder has to run after the parse. A DecodedImages given by
// the caller lets later files reuse pictures with the same encoded bytes.
std::uint32_t readU32(const std::string& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;  // the format is little-endian, as are the machines the game runs on
}

// What the image callback learnt while the parser read the file: the pixels the file's images may
// still take, and which images were found already decoded or are new to the shared pictures.
struct ImageReading {
  // One budget for the whole file: decodeImage takes width times height off it for each image it
  // accepts, so a 1024 by 1024 picture leaves 1,048,576 fewer for the rest.
  std::uint64_t pixelsLeft = kMaxImagePixels;
  DecodedImages* shared = nullptr;
  // These point into the shared pictures and must stay valid until build has copied them, even
  // while it adds fresh ones to the same set.
  std::map<int, const Texture*> found;  // by image index
  std::map<int, std::string> fresh;     // the encoded bytes of images decoded here, by image index
};

// Converts one document and is used once, since remap_, vertices_ and indices_ gather over the
// whole build. It keeps references, so the document, the display name and the image findings must
// outlive it.
class Builder {
 public:
  Builder(const gl::Model& g, const std::string& display, const ImageReading& images)
      : g_(g), display_(display), images_(images) {}

  // The order matters: nodes come first because skins and clips translate their node indices
  // through remap_, and the node checks come last because they need the converted meshes and
  // skins. One texture is pushed per image, in the file's order, so an image index is also a
  // texture index.
  std::shared_ptr<Model> build() {
    auto m = std::make_shared<Model>();
    nodes(*m);
    for (std::size_t i = 0; i < g_.images.size(); ++i) {
      const int index = static_cast<int>(i);
      if (auto hit = images_.found.find(index); hit != images_.found.end()) {
        // decodeImage leaves the pixels of such an image empty, so it has to be taken here, before
        // the check for missing pixels.
        m->textures.push_back(*hit->second);
        continue;
      }
      const gl::Image& image = g_.images[i];
      if (image.image.empty()) fail("image " + quote(image.name) + " has no pixels");
      m->textures.push_back(Texture::withMips(image.width, image.height, image.image));
      // The texture is shared with its mip levels already made, so a later file with the same
      // encoded picture skips both the decoding and the mips.
      if (auto encoded = images_.fresh.find(index); images_.shared && encoded != images_.fresh.end())
        images_.shared->add(encoded->second, m->textures.back());
    }
    for (const gl::Material& gm : g_.materials) m->materials.push_back(material(gm));
    for (const gl::Mesh& gm : g_.meshes) m->meshes.push_back(mesh(gm));
    for (const gl::Skin& gs : g_.skins) m->skins.push_back(skin(gs));
    for (const gl::Animation& ga : g_.animations) m->clips.push_back(clip(ga));
    // With a mesh of 1,000 vertices on three nodes this reaches 3,000, while vertices_ counted the
    // mesh once.
    std::size_t drawn = 0;
    for (const ModelNode& n : m->nodes) {
      if (n.mesh >= static_cast<int>(m->meshes.size()))
        fail("node " + quote(n.name) + " names a missing mesh");
      if (n.skin >= static_cast<int>(m->skins.size()))
        fail("node " + quote(n.name) + " names a missing skin");
      // One mesh may hang from nodes with different skins, so its joint numbers can only be
      // checked per node. Joints of zero weight are checked too: a vertex without joint data holds
      // four zeros and still needs a skin of at least one joint.
      if (n.mesh >= 0 && n.skin >= 0) {
        std::size_t joints = m->skins[static_cast<std::size_t>(n.skin)].joints.size();
        for (const MeshPart& p : m->meshes[static_cast<std::size_t>(n.mesh)].parts)
          for (const ModelVertex& v : p.vertices)
            for (std::uint8_t j : v.joints)
              if (j >= joints) fail("mesh of node " + quote(n.name) + " names a joint its skin lacks");
      }
      // A mesh drawn by many nodes costs each time: the vertices drawn are held to the stored ones' cap.
      if (n.mesh >= 0)
        for (const MeshPart& p : m->meshes[static_cast<std::size_t>(n.mesh)].parts)
          drawn += p.vertices.size();
      if (drawn > kMaxModelVertices)
        fail("its nodes draw more than " + std::to_string(kMaxModelVertices) + " vertices");
    }
    // Derives the children lists and bounds, so it needs the nodes and meshes complete.
    m->finish();
    return m;
  }

 private:
  [[noreturn]] void fail(const std::string& message) const {
    throw ContentError({display_, {}, {}, {}}, message);
  }

  // Every number the model keeps is finite and at most kMaxMagnitude either way.
  float number(double value, const std::string& what) const {
    return static_cast<float>(checkMagnitude(value, {display_, {}, {}, what}));
  }
  // Reads three entries without looking at the size; callers check it first.
  Vec3 vec3(const std::vector<double>& v, const std::string& what) const {
    return {number(v[0], what), number(v[1], what), number(v[2], what)};
  }

  // Parents before children, in the order the scene lists them; a node reached twice is refused.
  void nodes(Model& m) {
    // From the file's node index to the model's, -1 until add reaches the node. If the file lists
    // a child at 0 and its root at 1, the root is added first and remap_ ends as {1, 0}.
    remap_.assign(g_.nodes.size(), -1);
    std::vector<bool> child(g_.nodes.size(), false);
    for (const gl::Node& n : g_.nodes)
      for (int c : n.children) {
        if (c < 0 || static_cast<std::size_t>(c) >= g_.nodes.size()) fail("a node names a missing child");
        // With at most one parent each, nodes can't be reached twice from the roots, so the
        // recursion in add ends.
        if (child[static_cast<std::size_t>(c)]) fail("node " + std::to_string(c) + " has two parents");
        child[static_cast<std::size_t>(c)] = true;
      }
    // A node that nobody names as a child is a root; its whole subtree is added before the next
    // root.
    for (std::size_t i = 0; i < g_.nodes.size(); ++i)
      if (!child[i]) add(m, static_cast<int>(i), -1, 1);
    // Every node in a loop has a parent, so no root leads to it. Two nodes that name each other as
    // children leave 0 nodes added out of 2.
    if (m.nodes.size() != g_.nodes.size()) fail("the nodes' parents form a loop");
  }

  // The depth is capped: a node's matrix walks up to its root, and the walk here recurses.
  void add(Model& m, int index, int parent, std::size_t depth) {
    const gl::Node& gn = g_.nodes[static_cast<std::size_t>(index)];
    // Roots count as depth 1, so a chain of exactly kMaxModelDepth nodes still passes.
    if (depth > kMaxModelDepth) fail("its nodes nest more than " + std::to_string(kMaxModelDepth) + " deep");
    ModelNode n;
    n.name = gn.name;
    n.parent = parent;
    if (!gn.matrix.empty())
      fail("node " + quote(gn.name) + " has a matrix; write translation, rotation and scale");
    // A translation, rotation or scale the file leaves out keeps ModelNode's default.
    if (gn.translation.size() == 3) {
      n.position = vec3(gn.translation, "translation");
      n.position.z = -n.position.z;
    }
    // Mirroring z keeps turns about z and reverses those about x and y, so x and y change sign:
    // (0.6, 0, 0, 0.8) becomes (-0.6, 0, 0, 0.8).
    if (gn.rotation.size() == 4)
      n.rotation = Quat{-number(gn.rotation[0], "rotation"), -number(gn.rotation[1], "rotation"),
                        number(gn.rotation[2], "rotation"), number(gn.rotation[3], "rotation")}
                       .normalized();
    // Scale needs no sign change, because the mirroring on both sides of it cancels out.
    if (gn.scale.size() == 3) n.scale = vec3(gn.scale, "scale");
    n.mesh = gn.mesh;
    n.skin = gn.skin;
    // Taken before the push, this is the place the node is about to get, and the parent index its
    // children are given.
    int self = static_cast<int>(m.nodes.size());
    remap_[static_cast<std::size_t>(index)] = self;
    m.nodes.push_back(std::move(n));
    for (int c : gn.children) add(m, c, self, depth + 1);
  }

  // Translates a node index as skins and clips hold it. It needs nodes() to have run; after that
  // no entry is -1, because unreached nodes were refused there.
  int node(int index, const std::string& who) const {
    if (index < 0 || static_cast<std::size_t>(index) >= remap_.size()) fail(who + " names a missing node");
    return remap_[static_cast<std::size_t>(index)];
  }

  // The accessor's elements as floats (`width` a element) or whole numbers, checked against its buffer.
  struct View {
    // Points at the first element inside the parsed document's buffer and owns nothing, so a View
    // is good only while that document lives.
    const unsigned char* data;
    std::size_t stride, count, elementSize;
    int componentType;
    bool normalized;
  };

  // Follows the accessor to its buffer view and on to the buffer, checking each index before using
  // it. The callers read through the result without bounds checks of their own, so every element
  // must be proved inside the buffer here.
  View view(int index, int type, const char* what) const {
    if (index < 0 || static_cast<std::size_t>(index) >= g_.accessors.size())
      fail(std::string(what) + " names a missing accessor");
    const gl::Accessor& a = g_.accessors[static_cast<std::size_t>(index)];
    if (a.sparse.isSparse) fail(std::string(what) + " is a sparse accessor");
    if (a.type != type) fail(std::string(what) + " has the wrong element type");
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= g_.bufferViews.size())
      fail(std::string(what) + " names a missing buffer view");
    const gl::BufferView& bv = g_.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (bv.buffer < 0 || static_cast<std::size_t>(bv.buffer) >= g_.buffers.size())
      fail(std::string(what) + " names a missing buffer");
    const std::vector<unsigned char>& buffer = g_.buffers[static_cast<std::size_t>(bv.buffer)].data;
    int componentSize = gl::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    int components = gl::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (componentSize <= 0 || components <= 0) fail(std::string(what) + " has an unknown component type");
    std::size_t element = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
    // A stride of 0 means tightly packed: three floats then step by 12 bytes, while positions
    // interleaved with normals would step by 24.
    std::size_t stride = bv.byteStride ? bv.byteStride : element;
    // Used only once the checks below have passed. The last element needs no padding after it: ten
    // elements of 12 bytes at stride 24 need 9 * 24 + 12 = 228 bytes from the accessor's offset.
    std::size_t start = bv.byteOffset + a.byteOffset;
    // Sizes come from the file: compare without any sum that could wrap.
    if (bv.byteOffset > buffer.size() || bv.byteLength > buffer.size() - bv.byteOffset ||
        a.byteOffset > bv.byteLength || stride < element || a.count > bv.byteLength ||
        (a.count > 0 && (a.count - 1) * stride + element > bv.byteLength - a.byteOffset))
      fail(std::string(what) + " reaches past its buffer");
    return {buffer.data() + start, stride, a.count, element, a.componentType, a.normalized};
  }

  // Copies the elements into a packed array, so component c of element i is at i * width + c
  // whatever the file's stride. Besides floats it takes normalised unsigned bytes and shorts,
  // scaled to the range 0 to 1.
  std::vector<float> floats(int index, int type, const char* what) const {
    View v = view(index, type, what);
    std::size_t width =
        static_cast<std::size_t>(gl::GetNumComponentsInType(static_cast<std::uint32_t>(type)));
    std::vector<float> out(v.count * width);
    for (std::size_t i = 0; i < v.count; ++i)
      for (std::size_t c = 0; c < width; ++c) {
        const unsigned char* p = v.data + i * v.stride;
        float f;
        switch (v.componentType) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT:
            // Copied rather than read through a float pointer, since the offsets come from the
            // file and may not be aligned.
            std::memcpy(&f, p + c * 4, 4);
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            if (!v.normalized) fail(std::string(what) + " must be floats or normalised");
            // 255 becomes 1 and 51 becomes 0.2.
            f = static_cast<float>(p[c]) / 255.0f;
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            if (!v.normalized) fail(std::string(what) + " must be floats or normalised");
            std::uint16_t s;
            std::memcpy(&s, p + c * 2, 2);
            f = static_cast<float>(s) / 65535.0f;
            break;
          }
          default:
            fail(std::string(what) + " must be floats");
        }
        // Binary floats can hold NaN or infinity, which JSON numbers can't, so each one goes
        // through the same check.
        out[i * width + c] = number(f, what);
      }
    return out;
  }

  // The counterpart of floats for joint numbers and vertex indices: the values are widened to 32
  // bits, never scaled. It doesn't judge their range; mesh checks them against the vertex count
  // and the joint limit.
  std::vector<std::uint32_t> whole(int index, int type, const char* what) const {
    View v = view(index, type, what);
    std::size_t width =
        static_cast<std::size_t>(gl::GetNumComponentsInType(static_cast<std::uint32_t>(type)));
    std::vector<std::uint32_t> out(v.count * width);
    for (std::size_t i = 0; i < v.count; ++i)
      for (std::size_t c = 0; c < width; ++c) {
        const unsigned char* p = v.data + i * v.stride;
        switch (v.componentType) {
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            out[i * width + c] = p[c];
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t s;
            std::memcpy(&s, p + c * 2, 2);
            out[i * width + c] = s;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            std::memcpy(&out[i * width + c], p + c * 4, 4);
            break;
          default:
            fail(std::string(what) + " must be unsigned whole numbers");
        }
      }
    return out;
  }

  // `alpha` fills in when there are only three numbers, as for an emissive factor; with fewer than
  // three the colour is black.
  Color color(const std::vector<double>& v, float alpha, const char* what) const {
    if (v.size() < 3) return {0, 0, 0, alpha};
    return {number(v[0], what), number(v[1], what), number(v[2], what),
            v.size() > 3 ? number(v[3], what) : alpha};
  }

  ModelMaterial material(const gl::Material& gm) const {
    ModelMaterial out;
    out.name = gm.name;
    out.baseColor = color(gm.pbrMetallicRoughness.baseColorFactor, 1, "baseColorFactor");
    out.emissive = color(gm.emissiveFactor, 1, "emissiveFactor");
    out.doubleSided = gm.doubleSided;
    // glTF goes from material to texture to image, but the model keeps one texture per image, so
    // the image's index is what is stored: a texture entry 3 whose source is image 1 gives 1. An
    // index below 0 means no texture.
    if (int t = gm.pbrMetallicRoughness.baseColorTexture.index; t >= 0) {
      if (static_cast<std::size_t>(t) >= g_.textures.size())
        fail("material " + quote(gm.name) + " names a missing texture");
      int source = g_.textures[static_cast<std::size_t>(t)].source;
      if (source < 0 || static_cast<std::size_t>(source) >= g_.images.size())
        fail("material " + quote(gm.name) + " names a missing image");
      out.texture = source;
    }
    return out;
  }

  // Each primitive becomes a part with its own vertices, mirrored in z. The vertex and index
  // totals run on across meshes, so the caps hold for the whole file.
  ModelMesh mesh(const gl::Mesh& gm) {
    ModelMesh out;
    out.name = gm.name;
    for (const gl::Primitive& p : gm.primitives) {
      if (p.mode != TINYGLTF_MODE_TRIANGLES)
        fail("mesh " + quote(gm.name) + " has a part that is not triangles");
      auto attribute = [&](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
      };
      int at = attribute("POSITION");
      if (at < 0) fail("mesh " + quote(gm.name) + " has a part without positions");
      std::vector<float> positions = floats(at, TINYGLTF_TYPE_VEC3, "POSITION");
      std::size_t count = positions.size() / 3;
      vertices_ += count;
      if (vertices_ > kMaxModelVertices) fail("more than " + std::to_string(kMaxModelVertices) + " vertices");
      // Gives an empty array for an attribute the part lacks, and otherwise exactly one element
      // per position, so the vertex loop can index it unchecked: 100 positions need 300 numbers of
      // normals and 200 of texture coordinates.
      auto optional = [&](const char* name, int type) {
        int a = attribute(name);
        std::vector<float> v = a < 0 ? std::vector<float>() : floats(a, type, name);
        if (a >= 0 && v.size() != count * static_cast<std::size_t>(
                                              gl::GetNumComponentsInType(static_cast<std::uint32_t>(type))))
          fail(std::string(name) + " of mesh " + quote(gm.name) + " has a count unlike its positions");
        return v;
      };
      std::vector<float> normals = optional("NORMAL", TINYGLTF_TYPE_VEC3);
      std::vector<float> uvs = optional("TEXCOORD_0", TINYGLTF_TYPE_VEC2);
      std::vector<float> weights = optional("WEIGHTS_0", TINYGLTF_TYPE_VEC4);
      std::vector<std::uint32_t> joints;
      if (int a = attribute("JOINTS_0"); a >= 0) {
        joints = whole(a, TINYGLTF_TYPE_VEC4, "JOINTS_0");
        if (joints.size() != count * 4)
          fail("JOINTS_0 of mesh " + quote(gm.name) + " has a count unlike its positions");
      }
      MeshPart part;
      // A negative index passes the check below and means no material.
      part.material = p.material;
      if (p.material >= static_cast<int>(g_.materials.size()))
        fail("mesh " + quote(gm.name) + " names a missing material");
      part.vertices.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        ModelVertex& v = part.vertices[i];
        v.position = {positions[i * 3], positions[i * 3 + 1], -positions[i * 3 + 2]};
        if (!normals.empty()) v.normal = {normals[i * 3], normals[i * 3 + 1], -normals[i * 3 + 2]};
        if (!uvs.empty()) v.uv = {uvs[i * 2], uvs[i * 2 + 1]};
        // Weights and joints count only together; with one of them missing the vertex keeps zero
        // weights and is drawn unskinned.
        if (!weights.empty() && !joints.empty())
          for (std::size_t k = 0; k < 4; ++k) {
            // Has to come before the narrowing to a byte, which would turn joint 256 into joint 0.
            if (joints[i * 4 + k] > 255) fail("mesh " + quote(gm.name) + " uses more than 256 joints");
            v.joints[k] = static_cast<std::uint8_t>(joints[i * 4 + k]);
            v.weights[k] = weights[i * 4 + k];
          }
      }
      if (p.indices >= 0) {
        part.indices = whole(p.indices, TINYGLTF_TYPE_SCALAR, "indices");
      } else {
        // Without indices glTF takes the vertices in order, three a triangle, so counting 0, 1, 2
        // and on gives the same triangles in the indexed form a MeshPart needs.
        part.indices.resize(count);
        for (std::size_t i = 0; i < count; ++i) part.indices[i] = static_cast<std::uint32_t>(i);
      }
      indices_ += part.indices.size();
      if (indices_ > kMaxModelIndices) fail("more than " + std::to_string(kMaxModelIndices) + " indices");
      if (part.indices.size() % 3) fail("mesh " + quote(gm.name) + " has a part with a partial triangle");
      for (std::uint32_t i : part.indices)
        if (i >= count) fail("mesh " + quote(gm.name) + " indexes past its vertices");
      // Negating z flips the direction of each triangle's edge cross product against its mirrored
      // normal. Swapping the second and third corners, 0, 1, 2 to 0, 2, 1, brings the two back
      // into agreement.
      for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3)
        std::swap(part.indices[i + 1], part.indices[i + 2]);
      out.parts.push_back(std::move(part));
    }
    return out;
  }

  // The joints keep the file's order, because vertices name a joint by its place in this list and
  // the matrices are matched to it the same way.
  ModelSkin skin(const gl::Skin& gs) const {
    ModelSkin out;
    for (int j : gs.joints) out.joints.push_back(node(j, "skin " + quote(gs.name)));
    std::vector<float> m;
    if (gs.inverseBindMatrices >= 0)
      m = floats(gs.inverseBindMatrices, TINYGLTF_TYPE_MAT4, "inverseBindMatrices");
    // A skin without matrices passes and gets the identity for each joint; otherwise there must be
    // 16 numbers a joint.
    if (!m.empty() && m.size() != out.joints.size() * 16)
      fail("skin " + quote(gs.name) + " has a matrix count unlike its joints");
    for (std::size_t j = 0; j < out.joints.size(); ++j) {
      Mat4 ibm = Mat4::identity();
      if (!m.empty())
        for (std::size_t k = 0; k < 16; ++k) {
          // Mirroring z on both sides of the matrix negates the entries of its z row and z column once.
          std::size_t column = k / 4, row = k % 4;
          // The 16 numbers run column by column. Entry 14 is column 3, row 2, the z of the
          // translation, and changes sign; entry 10 is column 2, row 2, where the two negations
          // cancel.
          float sign = (column == 2) != (row == 2) ? -1.0f : 1.0f;
          ibm.m[k] = m[j * 16 + k] * sign;
        }
      out.inverseBind.push_back(ibm);
    }
    return out;
  }

  // Each channel keeps its own key times, and the clip's length is the latest key among the
  // channels kept.
  AnimationClip clip(const gl::Animation& ga) const {
    AnimationClip out;
    out.name = ga.name;
    for (const gl::AnimationChannel& gc : ga.channels) {
      // Skipped before any check, so such a channel neither fails the file nor lengthens the clip.
      if (gc.target_path == "weights") continue;  // morph targets aren't drawn
      if (gc.sampler < 0 || static_cast<std::size_t>(gc.sampler) >= ga.samplers.size())
        fail("clip " + quote(ga.name) + " names a missing sampler");
      const gl::AnimationSampler& s = ga.samplers[static_cast<std::size_t>(gc.sampler)];
      if (s.interpolation == "CUBICSPLINE")
        fail("clip " + quote(ga.name) + " uses cubic keys; write linear ones");
      ClipChannel c;
      c.node = node(gc.target_node, "clip " + quote(ga.name));
      c.times = floats(s.input, TINYGLTF_TYPE_SCALAR, "clip times");
      // Equal neighbouring times pass; only a step back is refused.
      for (std::size_t i = 1; i < c.times.size(); ++i)
        if (!(c.times[i] >= c.times[i - 1])) fail("clip " + quote(ga.name) + " has times that go back");
      bool rotation = gc.target_path == "rotation";
      if (!rotation && gc.target_path != "translation" && gc.target_path != "scale")
        fail("clip " + quote(ga.name) + " animates an unknown path " + quote(gc.target_path) + "");
      c.path = rotation                          ? ClipChannel::Path::Rotation
               : gc.target_path == "translation" ? ClipChannel::Path::Translation
                                                 : ClipChannel::Path::Scale;
      c.values = floats(s.output, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, "clip values");
      std::size_t width = rotation ? 4 : 3;
      // Five keys need 20 numbers for a rotation and 15 for a translation or scale. The mirroring
      // below indexes by key and relies on this.
      if (c.values.size() != c.times.size() * width)
        fail("clip " + quote(ga.name) + " has values unlike its times");
      // The same mirroring as for a node's rest pose, so that animated and rest values share one
      // space: z of a translation, x and y of a rotation, nothing of a scale.
      for (std::size_t k = 0; k < c.times.size(); ++k) {
        if (c.path == ClipChannel::Path::Translation) c.values[k * 3 + 2] = -c.values[k * 3 + 2];
        if (rotation) {
          c.values[k * 4] = -c.values[k * 4];
          c.values[k * 4 + 1] = -c.values[k * 4 + 1];
        }
      }
      // The times never go back, so the last one is the largest.
      if (!c.times.empty()) out.length = std::max(out.length, c.times.back());
      out.channels.push_back(std::move(c));
    }
    return out;
  }

  const gl::Model& g_;
  const std::string& display_;
  const ImageReading& images_;
  std::vector<int> remap_;
  std::size_t vertices_ = 0, indices_ = 0;
};

// `reading` is the file's ImageReading. A picture decoded before counts against the file's pixels
// as if it were decoded again.
bool decodeImage(gl::Image* image, const int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void* reading) {
  auto& r = *static_cast<ImageReading*>(reading);
  if (size < 0) return false;
  std::string_view encoded(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  // The key is the encoded bytes themselves, so the same picture is recognised under another name
  // or in another model.
  if (const Texture* known = r.shared ? r.shared->find(encoded) : nullptr) {
    std::uint64_t pixels = std::uint64_t(known->width) * std::uint64_t(known->height);
    if (pixels > r.pixelsLeft) {
      *err = tooManyPixels(known->width, known->height);
      return false;
    }
    r.pixelsLeft -= pixels;
    // Only the size and format are filled in below; the pixels stay empty, and build copies the
    // known texture by this index instead.
    r.found[index] = known;
    image->width = known->width;
    image->height = known->height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    return true;
  }
  DecodedImage decoded;
  // The decoder is given what is left of the file's budget, not the full cap.
  if (!decodePng(bytes, static_cast<std::size_t>(size), decoded, *err, r.pixelsLeft)) return false;
  r.pixelsLeft -= std::uint64_t(decoded.width) * std::uint64_t(decoded.height);
  // Copied, because `encoded` only looks into the parser's memory and build needs the bytes after
  // this callback has returned.
  if (r.shared) r.fresh[index] = std::string(encoded);
  image->width = decoded.width;
  image->height = decoded.height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(decoded.rgba);
  return true;
}

// These four callbacks stand in for the reader's file access: no file exists, paths come back
// unchanged, and reads and writes fail with a reason.
bool noFileExists(const std::string&, void*) { return false; }
std::string sameFilePath(const std::string& path, void*) { return path; }
bool noFileRead(std::vector<unsigned char>*, std::string* err, const std::string&, void*) {
  *err = "reads no outside file";
  return false;
}
bool noFileWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  *err = "writes no file";
  return false;
}

// The header and the chunks' lengths, then one pass over the JSON chunk before the reader builds it.
void checkContainer(const std::string& bytes, const std::string& display) {
  ContentPlace place{display, {}, {}, {}};
  // 20 bytes are the 12-byte file header and the first chunk's 8-byte header. Testing the size
  // first keeps the fixed-offset reads here, and the subtraction of 20 below, within bounds.
  if (bytes.size() < 20 || readU32(bytes, 0) != 0x46546C67u)
    throw ContentError(place, "not a binary glTF file");
  if (readU32(bytes, 4) != 2) throw ContentError(place, "not glTF version 2");
  if (readU32(bytes, 8) != bytes.size())
    throw ContentError(place, "its length field disagrees with its size");
  std::uint32_t jsonLength = readU32(bytes, 12);
  if (readU32(bytes, 16) != 0x4E4F534Au || jsonLength > bytes.size() - 20)
    throw ContentError(place, "its first chunk is not the JSON chunk");
  // The binary chunk's header and bytes both lie inside the file (the reader checks only the bytes'
  // length against what follows the JSON, header included).
  std::size_t binAt = 20 + std::size_t{jsonLength}, binBytes = 0;
  // With nothing after the JSON, binBytes stays 0. In a file of 200 bytes with 100 of JSON, binAt
  // is 120 and the chunk may hold at most 200 - 120 - 8 = 72 bytes.
  if (bytes.size() > binAt) {
    if (bytes.size() - binAt < 8 || readU32(bytes, binAt) > bytes.size() - binAt - 8)
      throw ContentError(place, "its binary chunk reaches past the end of the file");
    binBytes = readU32(bytes, binAt);
  }
  // Comes last because the scan measures the buffers against the binary chunk's length, which has
  // to be proved first.
  scanModelJson(std::string_view(bytes).substr(20, jsonLength), binBytes, bytes.size(), display);
}

}  // namespace

// The answer points at the stored texture, which this object still owns; null when these exact
// bytes were never added.
const Texture* DecodedImages::find(std::string_view encoded) const {
  auto it = byEncoded_.find(encoded);
  return it == byEncoded_.end() ? nullptr : &it->second;
}

// Bytes already present keep their first texture. That happens when one file holds the same new
// picture twice: both are decoded during the parse, before build adds either.
void DecodedImages::add(std::string_view encoded, const Texture& texture) {
  byEncoded_.emplace(std::string(encoded), texture);
}

// `images` may be null; each picture is then decoded afresh and none is kept for other models.
std::shared_ptr<const Model> parseModel(const std::string& bytes, const std::string& display,
                                        DecodedImages* images) {
  checkContainer(bytes, display);
  gl::TinyGLTF reader;
  // The reader and the Builder both use this object by address, so it has to live until build
  // returns.
  ImageReading reading;
  reading.shared = images;
  // Both sets of callbacks must be in place before the load, which is when the reader calls them.
  reader.SetImageLoader(&decodeImage, &reading);
  reader.SetFsCallbacks({&noFileExists, &sameFilePath, &noFileRead, &noFileWrite, nullptr});
  gl::Model g;
  std::string err, warn;
  if (!reader.LoadBinaryFromMemory(&g, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<unsigned int>(bytes.size())))
    throw ContentError({display, {}, {}, {}}, err.empty() ? "not a readable glTF file" : err);
  return Builder(g, display, reading).build();
}

// `display` serves only to name the file in errors; `file` is the path that is read.
std::shared_ptr<const Model> loadModel(const std::filesystem::path& file, const std::string& display,
                                       DecodedImages* images) {
  return parseModel(readContentBytes(file, display), display, images);
}

}  // namespace engine
