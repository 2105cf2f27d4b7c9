// The root of a screen-space UI: its rect is the whole screen, whatever the object's own rect says.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Canvas : public Component {
 public:
  // Canvases draw (and catch pointers) in rising order; equal orders go by creation.
  int sortOrder = 0;
  // The screen size the layout was drawn for. When both sides are above 0 the canvas is scaled
  // evenly so that this size fits the screen, and its rect grows along the longer side: a layout of
  // pixels round the middle or along the edges then reads alike on a small phone and a wide monitor.
  // 0: the layout is in screen pixels.
  Vec2 designSize;

  static void describe(Describe<Canvas>& d);
};

}  // namespace engine
