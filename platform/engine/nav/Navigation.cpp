// Keeping the scene's navigation mesh in step with its solids.
#include "platform/engine/nav/Navigation.h"

#include <stdexcept>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool isStaticSolid(const Collider& c, LayerMask layers) {
  const SceneObject& o = c.object();
  return c.enabled() && !c.isTrigger && layers.contains(o.layer) && !o.getInParent<Rigidbody>() &&
         !o.getInParent<NavAgent>();
}

}  // namespace

std::vector<Solid> staticSolids(const Engine& engine, LayerMask layers) {
  std::vector<Solid> out;
  engine.forEach<Collider>([&](const Collider& c) {
    if (isStaticSolid(c, layers)) out.push_back(solidOf(c));
  });
  return out;
}

void forEachStaticSolid(const SceneObject& root, LayerMask layers,
                        const std::function<void(const Collider&, const Solid&)>& visit) {
  for (Collider* c : root.getAll<Collider>())
    if (isStaticSolid(*c, layers)) visit(*c, solidOf(*c));
  for (const SceneObject* child : root.transform.children()) forEachStaticSolid(*child, layers, visit);
}

const NavMesh* Navigation::mesh() {
  const std::int64_t frame = engine_->time().frameCount;
  if (checkedFrame_ == frame) return mesh_.get();
  checkedFrame_ = frame;
  std::vector<Solid> now = staticSolids(*engine_, solidLayers);
  if (now == solids_ && (mesh_ || generation_ > 0)) return mesh_.get();
  solids_ = std::move(now);
  ++generation_;
  try {
    mesh_ = NavMesh::build(solids_, settings);
    cover_.clear();
    if (mesh_) cover_.build(solids_, *mesh_);
  } catch (const std::runtime_error& e) {
    // Walkers then go straight, as on a scene without solids; the play goes on.
    mesh_.reset();
    cover_.clear();
    engine_->log().info(std::string("No navigation mesh for this scene: ") + e.what());
  }
  return mesh_.get();
}

void Navigation::regionChanged(const CoverRegion& region) {
  if (mesh_) cover_.rebuild(solids_, *mesh_, region);
}

Navigation& addNavigation(Engine& engine) { return engine.addService(std::make_unique<Navigation>(engine)); }

}  // namespace engine
