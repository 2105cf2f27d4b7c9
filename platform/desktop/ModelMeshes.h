// The GPU copies of the models the scene draws: each mesh part's vertices and indices and each
// texture, uploaded the first time a model is drawn and kept while the presenter lives.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/desktop/Gl.h"
#include "platform/engine/render/Model.h"

namespace desktop {

class ModelMeshes {
 public:
  struct Part {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indices = 0;
    int material = -1;
    GLuint texture = 0;  // 0: untextured
    // Its material's colour or texture lets what is behind show through: drawn with the see-through
    // shapes, after everything solid, and casting no shadow.
    bool seeThrough = false;
    engine::Vec3 centre;  // the middle of its vertices' bounds, where it is sorted among the see-through
    float radius = 0;     // of the ball round `centre` that holds every vertex, for culling
    bool doubleSided = false;  // its material is seen from behind too: back faces are drawn
    // Lower detail for far copies (coarserTriangles on a grid of an eighth of its width): that many
    // indices after the full ones in the same buffer; 0 where it would not save enough.
    GLsizei coarseIndices = 0;
  };
  static constexpr float kCoarseGrid = 8;  // cells across a part's width for its lower detail
  struct Uploaded {
    std::shared_ptr<const engine::Model> model;  // kept alive while its copies are
    std::vector<GLuint> textures;
    std::vector<std::vector<int>> meshParts;  // by mesh: indices into parts()
  };

  ModelMeshes() = default;
  ModelMeshes(const ModelMeshes&) = delete;
  ModelMeshes& operator=(const ModelMeshes&) = delete;
  ~ModelMeshes();

  // The model's copies, uploaded on the first call. `prepareVao` runs with each new part's vertex
  // array bound, to add the drawer's per-instance attributes.
  template <class F>
  const Uploaded& upload(std::shared_ptr<const engine::Model> model, F&& prepareVao) {
    auto found = models_.find(model.get());
    if (found != models_.end()) return found->second;
    std::size_t before = parts_.size();
    Uploaded& u = add(std::move(model));
    for (std::size_t i = before; i < parts_.size(); ++i) {
      glBindVertexArray(parts_[i].vao);
      prepareVao();
    }
    glBindVertexArray(0);
    return u;
  }
  // Null when the model was never uploaded.
  const Uploaded* find(const engine::Model* model) const {
    auto found = models_.find(model);
    return found == models_.end() ? nullptr : &found->second;
  }
  const std::vector<Part>& parts() const { return parts_; }

 private:
  Uploaded& add(std::shared_ptr<const engine::Model> model);

  std::unordered_map<const engine::Model*, Uploaded> models_;
  std::vector<Part> parts_;
};

}  // namespace desktop
