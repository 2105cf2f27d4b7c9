// The root of a screen-space UI: its rect is the whole screen, whatever the object's own rect says.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace engine {

class Canvas : public Component {
 public:
  // Canvases draw (and catch pointers) in rising order; equal orders go by creation.
  int sortOrder = 0;

  static void describe(Describe<Canvas>& d) { d.field("sortOrder", &Canvas::sortOrder); }
};

}  // namespace engine
