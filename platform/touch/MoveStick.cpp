// The on-screen move stick: a finger's offset from the stick's centre sets the move direction.
#include "platform/touch/MoveStick.h"

#include "platform/touch/TouchControls.h"

namespace touch {

void MoveStick::touchAt(engine::Vec2 offset) {
  touched_ = true;
  // A stick of no size is pushed fully by any touch rather than dividing by zero.
  float scale = radius > 0.0f ? 1.0f / radius : 1e6f;
  addTouchControls(engine()).setStick(offset * scale);
}

void MoveStick::release() {
  if (!touched_) return;
  touched_ = false;
  addTouchControls(engine()).setStick({});
}

}  // namespace touch
