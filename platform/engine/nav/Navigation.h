// The running scene's navigation mesh, made from its static solids and made again when they change.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/nav/CoverSpots.h"
#include "platform/engine/nav/NavMesh.h"

namespace engine {

class Navigation : public EngineService {
 public:
  explicit Navigation(Engine& engine) : engine_(&engine) {}

  NavSettings settings;
  // Solids on these layers shape the walkable world; characters' layers are best left out.
  LayerMask solidLayers{0xffffffffu};

  // The mesh of the scene's static solids as they are now (looked at once a frame at most); null
  // when nothing is walkable.
  const NavMesh* mesh();
  // Rises each time the mesh is made again, so walkers know to find their paths anew.
  std::uint64_t generation() const { return generation_; }
  // The places to hide beside the solids the mesh was made from, in step with it.
  const CoverSpots& cover() {
    mesh();
    return cover_;
  }
  // The mesh changed inside `region` only (some of its tiles were made again): the cover spots
  // there are found afresh.
  void regionChanged(const CoverRegion& region);

  void sceneChanged(Engine&) override { checkedFrame_ = -1; }
  // Looks at the solids once every frame, whoever asks: a walker's path never depends on whether a
  // bot looked at the mesh between frames.
  void frameDone(Engine&) override { mesh(); }

 private:
  Engine* engine_;
  std::vector<Solid> solids_;
  std::unique_ptr<NavMesh> mesh_;
  CoverSpots cover_;
  std::int64_t checkedFrame_ = -1;
  std::uint64_t generation_ = 0;
};

// The enabled solid colliders of the active objects that nothing moves of itself (no rigid body and no
// navigation agent on the object or above it), on the mask's layers, in creation order.
std::vector<Solid> staticSolids(const Engine& engine, LayerMask layers);
// The same of one object and what is below it, active or not (a scene being checked, a template).
void forEachStaticSolid(const SceneObject& root, LayerMask layers,
                        const std::function<void(const Collider&, const Solid&)>& visit);

// Adds the service; the app and tests that walk agents on meshes call it once, before any scene.
Navigation& addNavigation(Engine& engine);

}  // namespace engine
