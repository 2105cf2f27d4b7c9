// What a UI component implements to hear a pointer that presses on it, drags and lets go.
#pragma once

#include "platform/engine/Math.h"

namespace engine {

// Screen pixels, origin at the bottom left, y growing upwards (the same space the rects lay out in).
struct PointerEvent {
  int pointerId = 0;
  Vec2 position;
  Vec2 delta;  // since the pointer's previous event
};

// Mixed into a Component. The handler a press lands on keeps the pointer until it is released.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
};

}  // namespace engine
