// The screen area where dragging a finger turns the view; the presenter hands it each drag.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace touch {

class LookArea : public engine::Component {
 public:
  float sensitivity = 1.0f;  // multiplies the dragged pixels

  void drag(engine::Vec2 pixels);

  static void describe(engine::Describe<LookArea>& d) { d.field("sensitivity", &LookArea::sensitivity); }
};

}  // namespace touch
