// The screen area where dragging a finger turns the view; the presenter hands it each drag.
#pragma once

#include "platform/engine/Component.h"

namespace touch {

class LookArea : public engine::Component {
 public:
  float sensitivity = 1.0f;  // multiplies the dragged pixels

  void drag(engine::Vec2 pixels);

  static void describe(engine::Describe<LookArea>& d);
};

}  // namespace touch
