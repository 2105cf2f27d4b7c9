// The scenery that holds still, merged: the solid parts of models that have not moved for a few
// frames are baked in world space into one mesh per ground cell (64 m square) and kind (casting a
// shadow or not, one- or double-sided), each vertex carrying its material's colour, emission and the
// layer of a texture array that holds every 128² picture they use. A cell is then one draw call for
// any number of buildings, lamps and walls of any materials, and is culled by its bounds. A model
// that moves, changes colour or goes away is taken out and its cell baked again; one that has moved
// once is never merged again.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/desktop/Gl.h"
#include "platform/desktop/ModelMeshes.h"

namespace engine {
class MeshRenderer;
}

namespace desktop {

class SceneryCells {
 public:
  static constexpr float kCellSize = 64;   // metres across a cell
  static constexpr int kSettleFrames = 8;  // frames a model holds still before it is merged
  static constexpr int kLayerSize = 128;   // texels across a picture the texture array holds
  static constexpr int kMaxLayers = 32;    // pictures it holds (layer 0: white)
  static constexpr int kLevels = 8;        // mip levels of a picture, 128² down to 1²

  struct Batch {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indices = 0;
    engine::Vec3 centre;
    float radius = 0;
    bool casts = false, doubleSided = false;
  };

  SceneryCells() = default;
  SceneryCells(const SceneryCells&) = delete;
  SceneryCells& operator=(const SceneryCells&) = delete;
  ~SceneryCells();

  // Each frame, for every enabled renderer with its uploaded copy: true when its solid parts are in a
  // cell's mesh (the drawer skips them; its see-through parts are drawn as ever).
  bool take(engine::MeshRenderer& renderer, const ModelMeshes::Uploaded& uploaded, const ModelMeshes& meshes);
  // After every renderer of the frame: drops the ones gone and bakes the cells that changed.
  // `prepareVao` runs with each new mesh's vertex array bound, to add the drawer's instance attributes.
  template <class F>
  void settle(F&& prepareVao) {
    if (settleCells()) bake(prepareVao);
  }
  // Every cell's meshes, for drawing.
  template <class F>
  void forEachBatch(F&& visit) const {
    for (const auto& [key, cell] : cells_)
      for (const Batch& b : cell.batches) visit(b);
  }
  // Room enough for every batch's instance.
  std::size_t batchCount() const { return batchCount_; }
  GLuint layers() const { return layers_; }

 private:
  struct Member {
    std::uint64_t signature = 0;  // of its placement and colours when last looked at
    std::uint64_t seen = 0;       // the frame it was last looked at
    int steady = 0;               // frames its signature has held
    bool moved = false;           // it changed once: never merged
    bool merged = false;
    long long cell = 0;
    engine::MeshRenderer* renderer = nullptr;
    const ModelMeshes::Uploaded* uploaded = nullptr;
  };
  struct Cell {
    std::vector<Batch> batches;
    bool dirty = false;
  };

  // Drops members not seen this frame; true when a cell must be baked again.
  bool settleCells();
  template <class F>
  void bake(F& prepareVao) {
    for (auto& [key, cell] : cells_) {
      if (!cell.dirty) continue;
      bakeCell(key, cell);
      for (Batch& b : cell.batches) {
        glBindVertexArray(b.vao);
        prepareVao();
      }
      glBindVertexArray(0);
    }
    batchCount_ = 0;
    for (auto& [key, cell] : cells_) batchCount_ += cell.batches.size();
  }
  void bakeCell(long long key, Cell& cell);
  // The texture array's layer for a model's picture; -1 when it has no room or the picture is not
  // kLayerSize square.
  int layerOf(const engine::Texture& picture);
  int newLayer(const engine::Texture& picture);
  // The texture array, with its white layer, made once.
  void makeLayers();
  static void release(Batch& b);

  std::unordered_map<const engine::MeshRenderer*, Member> members_;
  std::unordered_map<long long, Cell> cells_;
  std::unordered_map<std::uint64_t, int> layerByPicture_;  // by the picture's content
  std::unordered_map<const engine::Texture*, int> layerByTexture_;  // the same, by a model's copy
  const ModelMeshes* meshes_ = nullptr;
  GLuint layers_ = 0;
  int layerCount_ = 0;
  std::uint64_t frame_ = 0;
  std::size_t batchCount_ = 0;
};

}  // namespace desktop
