// Guns on the store screens that the player turns with a finger, and the screen area that hands
// them the drag.
#pragma once

#include <vector>

#include "game/ambient/RefCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/OpBinding.h"
#include "platform/engine/ui/PointerHandler.h"

namespace game {

// Eases back to rest until the player first drags it; from then on it stays where it was left.
class gunRotator : public engine::Component {
 public:
  float speed = 5;
  float smoothTime = 0.1f;
  bool gunResetBool = false;

  void Drag();

  void onCreate() override;
  void onUpdate() override;
  static void describe(engine::Describe<gunRotator>& d);
};

// Brings the gun forward and enlarged while dragged; on release puts it back on its stand.
class dragCode : public engine::Component {
 public:
  float speed = 50;
  engine::Ref<engine::SceneObject> gun;
  engine::Ref<engine::SceneObject> Panel;

  void Drag();
  void EndDrag();

  static void describe(engine::Describe<dragCode>& d);

 private:
  RefCheck check_;
};

// A screen area that turns pointer drags into the "Mouse X"/"Mouse Y" axes and calls its bound
// operations once per frame that saw a drag, and once after the release. The calls wait for the
// frame's update so that the axes read in them already hold the drag.
class DragRelay : public engine::Component, public engine::PointerHandler {
 public:
  std::vector<engine::OpBinding> drag;
  std::vector<engine::OpBinding> endDrag;

  DragRelay() = default;
  // A copy takes the bindings, not a drag in progress.
  DragRelay(const DragRelay& o) : Component(o), PointerHandler(o), drag(o.drag), endDrag(o.endDrag) {}

  void onDrag(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;
  void onUpdate() override;
  static void describe(engine::Describe<DragRelay>& d);

 private:
  bool dragged_ = false;
  bool released_ = false;
};

}  // namespace game
