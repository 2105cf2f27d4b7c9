// Uploading models: vertex layouts as the scene's shaders read them, textures with their mip chains.
#include "platform/desktop/ModelMeshes.h"

#include <algorithm>
#include <cstddef>

#include "platform/desktop/GlTexture.h"
#include "platform/desktop/MeshDetail.h"

namespace desktop {

namespace {

// Attributes 0 position, 1 normal, 8 uv, 9 joints, 10 weights; 2 to 7 are the drawer's instances.
void describeVertices() {
  using V = engine::ModelVertex;
  const auto stride = static_cast<GLsizei>(sizeof(V));
  // The pointers are recorded in the bound vertex array and refer to the buffer bound to
  // GL_ARRAY_BUFFER at this moment, so both must be bound before the call.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, normal)));
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, uv)));
  glEnableVertexAttribArray(9);
  glVertexAttribIPointer(9, 4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(offsetof(V, joints)));
  glEnableVertexAttribArray(10);
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, weights)));
}

bool hasClearTexels(const engine::Texture& t) {
  if (t.levels.empty()) return false;
  const std::vector<std::uint8_t>& rgba = t.levels.front();
  // Alpha is each fourth byte, from index 3. One texel at 254 is enough to count.
  for (std::size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] < 255) return true;
  return false;
}

// The middle of the vertices' bounds and the reach from there to the farthest.
void bounds(const std::vector<engine::ModelVertex>& vertices, engine::Vec3& centre, float& radius) {
  // Leaves the caller's centre and radius as they were, so a part without vertices keeps radius 0.
  if (vertices.empty()) return;
  engine::Vec3 low = vertices.front().position, high = low;
  for (const engine::ModelVertex& v : vertices) {
    low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
    high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
  }
  centre = (low + high) * 0.5f;
  // Needs a second pass, as the centre is known only after the first. Vertices at x = 0 and x = 2
  // give centre 1 and radius 1. The radius only grows, so it must come in as 0.
  for (const engine::ModelVertex& v : vertices) radius = std::max(radius, (v.position - centre).length());
}

}  // namespace

// Expects a model that is not in models_ yet, which upload() checks first. The returned reference
// outlasts later additions because unordered_map does not move its elements; parts_ may
// reallocate, which is why meshes hold indices into it.
ModelMeshes::Uploaded& ModelMeshes::add(std::shared_ptr<const engine::Model> model) {
  const engine::Model& m = *model;
  Uploaded u;
  // One upload for each texture, in the model's order, so a material's texture index also fits
  // u.textures.
  for (const engine::Texture& t : m.textures) u.textures.push_back(uploadTexture(t, true));
  for (const engine::ModelMesh& mesh : m.meshes) {
    std::vector<int>& list = u.meshParts.emplace_back();
    for (const engine::MeshPart& p : mesh.parts) {
      Part part;
      part.material = p.material;
      part.indices = static_cast<GLsizei>(p.indices.size());
      bounds(p.vertices, part.centre, part.radius);
      // A part whose material index is out of range keeps the defaults: untextured, solid and
      // single-sided.
      if (p.material >= 0 && static_cast<std::size_t>(p.material) < m.materials.size()) {
        const engine::ModelMaterial& material = m.materials[static_cast<std::size_t>(p.material)];
        int t = material.texture;
        bool textured = t >= 0 && static_cast<std::size_t>(t) < u.textures.size();
        if (textured) part.texture = u.textures[static_cast<std::size_t>(t)];
        part.doubleSided = material.doubleSided;
        part.seeThrough = material.baseColor.a < 0.999f ||
                          (textured && hasClearTexels(m.textures[static_cast<std::size_t>(t)]));
      }
      glGenVertexArrays(1, &part.vao);
      glGenBuffers(1, &part.vbo);
      glGenBuffers(1, &part.ibo);
      glBindVertexArray(part.vao);
      glBindBuffer(GL_ARRAY_BUFFER, part.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.vertices.size() * sizeof(engine::ModelVertex)),
                   p.vertices.data(), GL_STATIC_DRAW);
      // The cell is the ball's diameter over the grid: radius 2 gives 0.5. A radius of 0 gives a
      // cell of 0, for which no coarse list comes back.
      std::vector<std::uint32_t> coarse = coarserTriangles(p.vertices, p.indices, part.radius * 2 / kCoarseGrid);
      part.coarseIndices = static_cast<GLsizei>(coarse.size());
      // The vertex array remembers its index buffer, so this bind has to come while part.vao is
      // bound.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.ibo);
      const auto full = static_cast<GLsizeiptr>(p.indices.size() * sizeof(std::uint32_t));
      // Sized for both lists, then filled in two steps: 300 full and 120 coarse indices take 1680
      // bytes, with the coarse ones starting at byte 1200.
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, full + static_cast<GLsizeiptr>(coarse.size() * sizeof(std::uint32_t)),
                   nullptr, GL_STATIC_DRAW);
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, full, p.indices.data());
      if (!coarse.empty())
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, full,
                        static_cast<GLsizeiptr>(coarse.size() * sizeof(std::uint32_t)), coarse.data());
      describeVertices();
      // Unbound so that a later index buffer bind cannot change this part's vertex array.
      glBindVertexArray(0);
      list.push_back(static_cast<int>(parts_.size()));
      parts_.push_back(part);
    }
  }
  // Holding the model keeps its address from being reused by another one, which would then be
  // found under this key.
  u.model = std::move(model);
  return models_.emplace(u.model.get(), std::move(u)).first->second;
}

ModelMeshes::~ModelMeshes() {
  // Deleting needs the GL context the copies were made in to be current. Textures are freed
  // through models_, because several parts may share one.
  for (Part& p : parts_) {
    glDeleteBuffers(1, &p.ibo);
    glDeleteBuffers(1, &p.vbo);
    glDeleteVertexArrays(1, &p.vao);
  }
  for (auto& [model, u] : models_)
    if (!u.textures.empty()) glDeleteTextures(static_cast<GLsizei>(u.textures.size()), u.textures.data());
}

}  // namespace desktop
