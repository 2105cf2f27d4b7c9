// A model drawn at its object, beside the shape renderers: the model by content path and overrides of
// its materials. A skinned mesh follows joint objects of the same names under this object, so the
// pose the animator gives them (and the hit boxes on them) is what is drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Matrix.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Model.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::string model;  // "models/NAME.glb"
  // One per material of the model, in its order: "_Color" replaces the base colour, "_TintColor"
  // multiplies it, "_EmissionColor" replaces the glow. Missing entries and names keep the model's.
  std::vector<Material> materials;
  bool castShadows = true;

  static void describe(Describe<MeshRenderer>& d);

  // The model, loaded on first use; null when none is named or it doesn't load (logged once).
  const Model* loaded();
  std::shared_ptr<const Model> loadedShared() {
    loaded();
    return run_.model;
  }
  Color baseColor(int material) const;
  Color emissive(int material) const;

  Mat4 worldMatrix() const;
  // Object to world of a rigid mesh hanging from `node` in its rest pose.
  Mat4 nodeMatrix(int node);
  // World matrices a skinned mesh's vertices take, one per joint of the skin: the joint object's
  // world transform times its inverse bind matrix. A joint with no object of its name under this
  // object keeps its rest pose. Filled in place: no allocation once warm.
  const std::vector<Mat4>& jointMatrices(int skin);
  // The object standing for a joint node of the model, or null.
  SceneObject* jointObject(int node);

  void onCreate() override { loaded(); }

 private:
  // Play-time state; a copy looks its model and joints up afresh.
  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = delete;
    std::shared_ptr<const Model> model;
    std::string path;  // what `model` was when it was looked up
    bool tried = false;
    std::vector<Ref<SceneObject>> joints;  // by node; resolved once
    bool jointsFound = false;
    std::vector<std::vector<Mat4>> skins;
  };
  const Material* override(int material) const;

  Run run_;
};

}  // namespace engine
