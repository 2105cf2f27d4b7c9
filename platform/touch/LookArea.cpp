// The screen area where dragging a finger turns the view.
#include "platform/touch/LookArea.h"

#include "platform/engine/Registry.h"
#include "platform/touch/TouchControls.h"

namespace touch {

void LookArea::drag(engine::Vec2 pixels) { addTouchControls(engine()).addLook(pixels * sensitivity); }

void LookArea::describe(engine::Describe<LookArea>& d) { d.field("sensitivity", &LookArea::sensitivity); }

}  // namespace touch
