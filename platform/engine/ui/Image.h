// A coloured image, optionally a named sprite, that can be drawn partly filled (bars, timers).
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Image : public Component {
 public:
  Color color;
  // 0 to 1, how much of the image is drawn (left to right); the presenter clamps what lies outside.
  float fillAmount = 1;
  std::string sprite;
  // An image catches pointers, so a panel keeps presses from the buttons it covers.
  bool raycastTarget = true;

  static void describe(Describe<Image>& d);
};

}  // namespace engine
