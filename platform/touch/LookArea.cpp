// The screen area where dragging a finger turns the view.
#include "platform/touch/LookArea.h"

#include "platform/touch/TouchControls.h"

namespace touch {

void LookArea::drag(engine::Vec2 pixels) { addTouchControls(engine()).addLook(pixels * sensitivity); }

}  // namespace touch
