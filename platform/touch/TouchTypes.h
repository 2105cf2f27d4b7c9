// Registers the touch-control component types and the controls' class-wide values.
#pragma once

#include "platform/engine/Registry.h"

namespace touch {

void registerTouch(engine::Registry& registry);

}  // namespace touch
