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
  // The part of the sprite drawn, 0 to 1 from its top left corner (a window on a larger picture).
  Vec2 uvMin{0, 0}, uvMax{1, 1};
  // Above 0: the sprite is a nine-slice picture whose outer quarter on each side is its border. The
  // border is drawn this many pixels wide (at most half the rect's shorter side) and the middle
  // stretched, so a rounded panel keeps its corners at any size. The whole sprite is drawn.
  float slice = 0;
  // An image catches pointers, so a panel keeps presses from the buttons it covers.
  bool raycastTarget = true;

  static void describe(Describe<Image>& d);
};

}  // namespace engine
