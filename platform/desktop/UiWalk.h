// The UI elements of every enabled canvas in the order they are drawn, with their frames, gathered
// into lists kept between frames (the UI screen's own walk builds new lists on every call, which a
// frame drawn sixty times a second cannot afford).
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/RectTransform.h"

namespace desktop {

struct UiElement {
  engine::SceneObject* object;
  engine::UiFrame frame;
};

class UiWalk {
 public:
  // Canvases in rising sort order (equal orders by creation), each drawn before what covers it;
  // inactive subtrees and disabled nested canvases are left out.
  const std::vector<UiElement>& walk(const engine::Engine& engine);

 private:
  void visit(engine::SceneObject& object, const engine::UiFrame& frame);
  std::vector<std::pair<std::pair<int, std::size_t>, engine::SceneObject*>> roots_;
  std::vector<UiElement> elements_;
};

}  // namespace desktop
