// Mesh renderer fields, material overrides and the matrices the presenter draws with.
#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/render/ArtLibrary.h"

namespace engine {

// Resolves a model path to a shared model on demand and turns it, with the material overrides,
// into colours and matrices for drawing. `nodeMatrix`, `jointObject` and `jointMatrices` go
// through `loaded()`, which refreshes `run_` when the path changes. `baseColor` and `emissive`
// read what is cached there, so they see the model's materials only after `loaded()` has run.
void MeshRenderer::describe(Describe<MeshRenderer>& d) {
  d.field("model", &MeshRenderer::model)
      .field("materials", &MeshRenderer::materials)
      .field("castShadows", &MeshRenderer::castShadows);
}

const Model* MeshRenderer::loaded() {
  // Looked up again when the path changes, so a renderer configured after it was added still loads.
  if (!run_.tried || run_.path != model) {
    // Set before the look-up, so a path that fails or is empty isn't tried again until it changes.
    run_.tried = true;
    run_.path = model;
    run_.model = nullptr;
    // The cached joints are indexed by the old model's nodes, so they must be found again.
    run_.jointsFound = false;
    if (ArtLibrary* art = ArtLibrary::of(engine()); art && !model.empty()) run_.model = art->model(model, engine().log());
  }
  return run_.model.get();
}

const Material* MeshRenderer::override(int material) const {
  return material >= 0 && static_cast<std::size_t>(material) < materials.size()
             ? &materials[static_cast<std::size_t>(material)]
             : nullptr;
}

Color MeshRenderer::baseColor(int material) const {
  const Model* m = run_.model.get();
  Color base = m && material >= 0 && static_cast<std::size_t>(material) < m->materials.size()
                   ? m->materials[static_cast<std::size_t>(material)].baseColor
                   : Color{};
  const Material* o = override(material);
  if (!o) return base;
  if (o->hasColor("_Color")) base = o->getColor("_Color");
  if (!o->hasColor("_TintColor")) return base;
  // The tint applies after any `_Color`: a red of 0.5 tinted by 0.5 gives 0.25, whatever the
  // model's own red is. Alpha multiplies too.
  Color tint = o->getColor("_TintColor");
  return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

Color MeshRenderer::emissive(int material) const {
  const Material* o = override(material);
  if (o && o->hasColor("_EmissionColor")) return o->getColor("_EmissionColor");
  const Model* m = run_.model.get();
  return m && material >= 0 && static_cast<std::size_t>(material) < m->materials.size()
             ? m->materials[static_cast<std::size_t>(material)].emissive
             : Color{0, 0, 0, 1};
}

Mat4 MeshRenderer::worldMatrix() const {
  const Transform& t = object().transform;
  return modelMatrix(t.position(), t.rotation(), t.lossyScale());
}

Mat4 MeshRenderer::nodeMatrix(int node) {
  const Model* m = loaded();
  return m ? worldMatrix() * m->restMatrix(node) : worldMatrix();
}

SceneObject* MeshRenderer::jointObject(int node) {
  const Model* m = loaded();
  if (!m || node < 0 || static_cast<std::size_t>(node) >= m->nodes.size()) return nullptr;
  if (!run_.jointsFound) {
    run_.jointsFound = true;
    // Sized for all nodes so a node index works directly; nodes that are no skin's joint stay
    // null.
    run_.joints.assign(m->nodes.size(), nullptr);
    for (const ModelSkin& s : m->skins)
      for (int j : s.joints) run_.joints[static_cast<std::size_t>(j)] = object().findChild(m->nodes[static_cast<std::size_t>(j)].name);
  }
  return run_.joints[static_cast<std::size_t>(node)].get();
}

const std::vector<Mat4>& MeshRenderer::jointMatrices(int skin) {
  static const std::vector<Mat4> none;
  const Model* m = loaded();
  if (!m || skin < 0 || static_cast<std::size_t>(skin) >= m->skins.size()) return none;
  if (run_.skins.size() != m->skins.size()) run_.skins.resize(m->skins.size());
  const ModelSkin& s = m->skins[static_cast<std::size_t>(skin)];
  std::vector<Mat4>& out = run_.skins[static_cast<std::size_t>(skin)];
  // The caller gets a reference to this list, so the next call for the same skin overwrites it.
  out.resize(s.joints.size());
  Mat4 world = worldMatrix();
  for (std::size_t i = 0; i < s.joints.size(); ++i) {
    Mat4 joint;
    if (SceneObject* o = jointObject(s.joints[i])) {
      const Transform& t = o->transform;
      joint = modelMatrix(t.position(), t.rotation(), t.lossyScale());
    } else {
      // The rest matrix stops at model space, so the renderer's world matrix goes in front.
      joint = world * m->restMatrix(s.joints[i]);
    }
    // Read from the right: model space to the joint's bind space, then out to the world.
    out[i] = joint * s.inverseBind[i];
  }
  return out;
}

}  // namespace engine
