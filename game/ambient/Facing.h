// Objects that keep facing something, and the marker of removable model parts.
#pragma once

#include "game/ambient/RefCheck.h"
#include "platform/engine/Component.h"

namespace game {

// Faces whatever its caller hands it (the sniper's kill camera, turned to each target).
class lookAt : public engine::Component {
 public:
  void getTransform(engine::SceneObject* t);

  static void describe(engine::Describe<lookAt>& d);
};

// Faces its target after everything else has moved in the frame.
class CameraTarget : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> m_TargetOffset;

  void onLateUpdate() override;
  static void describe(engine::Describe<CameraTarget>& d);

 private:
  RefCheck check_;
};

// Marks the parts of a rifle model that the sniper scope hides.
class Remove : public engine::Component {};

}  // namespace game
