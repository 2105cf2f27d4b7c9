// Baking still scenery into a mesh per cell.
#include "platform/desktop/SceneryCells.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/render/MeshRenderer.h"

namespace desktop {

namespace {

using engine::Vec3;

// What a cell's vertex carries: attributes 0 position, 1 normal, 8 uv, 6 colour, 7 emission and 12
// the texture array's layer, all in world space and per vertex.
struct CellVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float colour[4];
  float emission[4];
  float layer;
};

// Folds bytes into a 64-bit hash, xor then multiply, so both values and their order count. Equal
// hashes are taken as equal content here; nothing compares the data behind them.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  // Hashes the object's raw bytes, so T must have no padding, and 0 and -0 count as different.
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
};

// Packs the cell's column and row into one key; height plays no part. The floor keeps negative
// positions in cells of their own, and the mask stops a negative row from borrowing from the
// column: column 1, row -1 gives 4294967296 + 4294967295 = 8589934591. Keys stay distinct while
// both fit 32 bits.
long long cellOf(Vec3 p) {
  auto ix = static_cast<long long>(std::floor(p.x / SceneryCells::kCellSize));
  auto iz = static_cast<long long>(std::floor(p.z / SceneryCells::kCellSize));
  return ix * (1ll << 32) + (iz & 0xffffffffll);
}

bool solid(const ModelMeshes::Part& p, engine::Color colour) { return !p.seeThrough && colour.a >= 0.999f; }

void put(float* out, engine::Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

// Deletes GL objects, so the GL context must still be current here.
SceneryCells::~SceneryCells() {
  for (auto& [key, cell] : cells_)
    for (Batch& b : cell.batches) release(b);
  if (layers_) glDeleteTextures(1, &layers_);
}

void SceneryCells::release(Batch& b) {
  glDeleteBuffers(1, &b.ibo);
  glDeleteBuffers(1, &b.vbo);
  glDeleteVertexArrays(1, &b.vao);
  // Resets the names to 0, which GL's delete calls ignore, so releasing a batch again does
  // nothing.
  b = {};
}

// Remembers answers by the texture's address, refusals (-1) included, so a picture is hashed once.
// The texture must therefore stay where it is, and a later change to its pixels goes unnoticed.
int SceneryCells::layerOf(const engine::Texture& picture) {
  if (auto known = layerByTexture_.find(&picture); known != layerByTexture_.end()) return known->second;
  int layer = newLayer(picture);
  layerByTexture_.emplace(&picture, layer);
  return layer;
}

int SceneryCells::newLayer(const engine::Texture& picture) {
  if (picture.width != kLayerSize || picture.height != kLayerSize || picture.levels.empty()) return -1;
  Fnv h;
  // The largest level stands for the whole picture, so equal pictures held by different models
  // share one layer.
  h.bytes(picture.levels.front().data(), picture.levels.front().size());
  if (auto found = layerByPicture_.find(h.h); found != layerByPicture_.end()) return found->second;
  if (static_cast<int>(picture.levels.size()) != kLevels) return -1;
  makeLayers();
  // Layers are never given back: once the array is full, each new picture gets -1.
  if (layerCount_ >= kMaxLayers) return -1;
  int layer = layerCount_++;
  glBindTexture(GL_TEXTURE_2D_ARRAY, layers_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int level = 0, size = kLayerSize; level < kLevels; ++level, size = std::max(1, size / 2))
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, layer, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    picture.levels[static_cast<std::size_t>(level)].data());
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  layerByPicture_.emplace(h.h, layer);
  return layer;
}

void SceneryCells::makeLayers() {
  if (layers_) return;
  // Every level of every layer made at once; layer 0 white, for untextured parts.
    glGenTextures(1, &layers_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, layers_);
    std::vector<std::uint8_t> white(static_cast<std::size_t>(kLayerSize * kLayerSize * 4), 255);
    // The white buffer is sized for the largest level; smaller ones read just its start.
    for (int level = 0, size = kLayerSize; level < kLevels; ++level, size = std::max(1, size / 2)) {
      glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, size, size, kMaxLayers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, 0, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    }
    // Without this cap the texture would count as incomplete if kLevels stops short of the 1×1
    // level, since the filter below reads mipmaps.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Layer 0 is taken by white, so the first picture gets layer 1.
    layerCount_ = 1;
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

// Called for a renderer each frame; true means its solid parts belong to its cell's mesh. A copy
// must keep the same hash for kSettleFrames calls before it is merged, and one that changes is
// left out for as long as its entry lasts.
bool SceneryCells::take(engine::MeshRenderer& r, const ModelMeshes::Uploaded& u, const ModelMeshes& meshes) {
  meshes_ = &meshes;
  Member& m = members_[&r];
  m.renderer = &r;
  m.uploaded = &u;
  m.seen = frame_;
  if (m.moved) return false;
  const engine::Model& model = *u.model;
  // Its placement, its colours and whether it casts: what its cell's mesh was baked from.
  Fnv h;
  // `steady` counts the earlier calls, hence the + 1 for this one: if kSettleFrames were 3, the
  // third call would find 2 and judge. Until then no texture is given a layer.
  bool mergeable = true, judge = !m.merged && m.steady + 1 >= kSettleFrames;
  h.value(r.castShadows);
  h.value(r.object().transform.version());
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    const engine::ModelNode& node = model.nodes[n];
    if (node.mesh < 0 || static_cast<std::size_t>(node.mesh) >= u.meshParts.size()) continue;
    // A skinned mesh bends with its joints, which fixed vertices can't follow. The hashing goes on
    // regardless, so the signature still covers the whole model.
    if (node.skin >= 0) mergeable = false;
    h.value(r.nodeMatrix(static_cast<int>(n)));
    for (int part : u.meshParts[static_cast<std::size_t>(node.mesh)]) {
      const ModelMeshes::Part& p = meshes.parts()[static_cast<std::size_t>(part)];
      engine::Color colour = r.baseColor(p.material), glow = r.emissive(p.material);
      h.value(colour);
      h.value(glow);
      // See-through parts don't prevent merging, as bakeCell leaves them out. Once the copy is
      // refused, its remaining textures take up no layers.
      if (!judge || !solid(p, colour) || p.material < 0 || !mergeable) continue;
      int t = model.materials[static_cast<std::size_t>(p.material)].texture;
      if (t >= 0 && static_cast<std::size_t>(t) < model.textures.size() &&
          layerOf(model.textures[static_cast<std::size_t>(t)]) < 0)
        mergeable = false;
    }
  }
  // The first call has no signature to compare with, hence the check on `steady`.
  if (m.steady > 0 && h.h != m.signature) {
    m.moved = true;
    // The cell's mesh still contains this copy, so it has to be baked again; clearing `merged`
    // makes bakeCell pass over it.
    if (m.merged) cells_[m.cell].dirty = true;
    m.merged = false;
    return false;
  }
  m.signature = h.h;
  ++m.steady;
  if (judge && mergeable) {
    m.merged = true;
    // The object's origin picks the cell, and the whole copy goes there even where it reaches over
    // the border.
    m.cell = cellOf(r.object().transform.position());
    cells_[m.cell].dirty = true;
  }
  return m.merged;
}

// Runs after the frame's take() calls: members not taken since the last run are dropped, and their
// cells marked for baking. The renderer isn't touched, as it may be gone. A dropped member that
// comes back starts afresh, its `moved` forgotten. Returns whether a cell awaits baking.
bool SceneryCells::settleCells() {
  for (auto it = members_.begin(); it != members_.end();) {
    if (it->second.seen == frame_) {
      ++it;
      continue;
    }
    if (it->second.merged) cells_[it->second.cell].dirty = true;
    it = members_.erase(it);
  }
  ++frame_;
  return std::any_of(cells_.begin(), cells_.end(), [](const auto& c) { return c.second.dirty; });
}

// Rebuilds the cell from all its merged members, following their renderer pointers, so settleCells
// must first have dropped those no longer taken.
void SceneryCells::bakeCell(long long key, Cell& cell) {
  makeLayers();  // untextured parts read its white layer
  cell.dirty = false;
  for (Batch& b : cell.batches) release(b);
  cell.batches.clear();
  // By kind: casting × double-sided.
  std::vector<CellVertex> vertices[4];
  std::vector<std::uint32_t> indices[4];
  for (auto& [renderer, m] : members_) {
    if (!m.merged || m.cell != key) continue;
    engine::MeshRenderer& r = *m.renderer;
    const engine::Model& model = *m.uploaded->model;
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
      const engine::ModelNode& node = model.nodes[n];
      if (node.mesh < 0 || static_cast<std::size_t>(node.mesh) >= m.uploaded->meshParts.size()) continue;
      engine::Mat4 place = r.nodeMatrix(static_cast<int>(n));
      Vec3 c0{place.m[0], place.m[1], place.m[2]}, c1{place.m[4], place.m[5], place.m[6]},
          c2{place.m[8], place.m[9], place.m[10]};
      // A negative determinant means the placement mirrors, which reverses the triangles' winding.
      // Scaling by (-1, 1, 1) gives cross(c0, c1) = (0, 0, -1) and a dot of -1, so corners 0, 1, 2
      // are written as 0, 2, 1 below and back-face culling still keeps the outer side.
      bool mirrored = engine::dot(engine::cross(c0, c1), c2) < 0;
      const std::vector<int>& parts = m.uploaded->meshParts[static_cast<std::size_t>(node.mesh)];
      const engine::ModelMesh& mesh = model.meshes[static_cast<std::size_t>(node.mesh)];
      // The uploaded parts and the model's parts are paired by position, so both lists must keep
      // the same order.
      for (std::size_t k = 0; k < parts.size() && k < mesh.parts.size(); ++k) {
        const ModelMeshes::Part& p = meshes_->parts()[static_cast<std::size_t>(parts[k])];
        engine::Color colour = r.baseColor(p.material), glow = r.emissive(p.material);
        if (!solid(p, colour)) continue;
        int layer = 0;
        if (p.material >= 0) {
          int t = model.materials[static_cast<std::size_t>(p.material)].texture;
          if (t >= 0 && static_cast<std::size_t>(t) < model.textures.size())
            layer = std::max(0, layerOf(model.textures[static_cast<std::size_t>(t)]));
        }
        // Casting adds 2 and double-sided 1: a casting, single-sided part is kind 2. The loop
        // below reads both back from the number.
        std::size_t kind = (r.castShadows ? 2 : 0) + (p.doubleSided ? 1 : 0);
        // Parts share one vertex list, so their indices shift by what is already there: with 24
        // vertices present, index 2 becomes 26.
        auto base = static_cast<std::uint32_t>(vertices[kind].size());
        for (const engine::ModelVertex& v : mesh.parts[k].vertices) {
          CellVertex& out = vertices[kind].emplace_back();
          // Dividing by the squared length keeps normals square to stretched surfaces: an axis
          // scaled by 2 turns a normal component of 1 into 2 / 4 = 0.5. The 1e-12 floor avoids
          // dividing by zero on a flattened axis. The result isn't of unit length.
          Vec3 at = place.transformPoint(v.position);
          // As the shader turns normals: each axis over its length squared.
          Vec3 normal = c0 * (v.normal.x / std::max(engine::dot(c0, c0), 1e-12f)) +
                        c1 * (v.normal.y / std::max(engine::dot(c1, c1), 1e-12f)) +
                        c2 * (v.normal.z / std::max(engine::dot(c2, c2), 1e-12f));
          std::memcpy(out.position, &at, sizeof out.position);
          std::memcpy(out.normal, &normal, sizeof out.normal);
          out.uv[0] = v.uv.x;
          out.uv[1] = v.uv.y;
          put(out.colour, colour);
          put(out.emission, {glow.r, glow.g, glow.b, 0});
          out.layer = static_cast<float>(layer);
        }
        const std::vector<std::uint32_t>& from = mesh.parts[k].indices;
        // Leftover indices that don't make a full triangle are dropped.
        for (std::size_t i = 0; i + 2 < from.size(); i += 3) {
          indices[kind].push_back(base + from[i]);
          indices[kind].push_back(base + from[mirrored ? i + 2 : i + 1]);
          indices[kind].push_back(base + from[mirrored ? i + 1 : i + 2]);
        }
      }
    }
  }
  for (std::size_t kind = 0; kind < 4; ++kind) {
    if (indices[kind].empty()) continue;
    Batch& b = cell.batches.emplace_back();
    b.casts = kind >= 2;
    b.doubleSided = kind % 2 == 1;
    b.indices = static_cast<GLsizei>(indices[kind].size());
    Vec3 low{1e30f, 1e30f, 1e30f}, high = -low;
    for (const CellVertex& v : vertices[kind]) {
      low = {std::min(low.x, v.position[0]), std::min(low.y, v.position[1]), std::min(low.z, v.position[2])};
      high = {std::max(high.x, v.position[0]), std::max(high.y, v.position[1]), std::max(high.z, v.position[2])};
    }
    b.centre = (low + high) * 0.5f;
    // Half the box's diagonal, so the ball holds every corner: a box of 8 × 4 × 8 has a diagonal
    // of 12 and a radius of 6.
    b.radius = (high - low).length() * 0.5f;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices[kind].size() * sizeof(CellVertex)),
                 vertices[kind].data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound already; the vertex buffer is
    // recorded by each glVertexAttribPointer call instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices[kind].size() * sizeof(std::uint32_t)),
                 indices[kind].data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(CellVertex));
    auto attribute = [&](GLuint at, GLint size, std::size_t offset) {
      glEnableVertexAttribArray(at);
      glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
      // Divisor 0 advances the attribute per vertex, colour and emission included, rather than per
      // instance.
      glVertexAttribDivisor(at, 0);
    };
    attribute(0, 3, offsetof(CellVertex, position));
    attribute(1, 3, offsetof(CellVertex, normal));
    attribute(8, 2, offsetof(CellVertex, uv));
    attribute(6, 4, offsetof(CellVertex, colour));
    attribute(7, 4, offsetof(CellVertex, emission));
    attribute(12, 1, offsetof(CellVertex, layer));
    // Unbound so that a later element buffer binding doesn't replace this batch's own.
    glBindVertexArray(0);
  }
}

}  // namespace desktop
