// The ammunition count on screen: magazine and reserve, or the reserve alone for weapons without
// magazines.
#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Text;
}

namespace kit {

class AmmoDisplay : public engine::Component {
 public:
  int magazine = 0;                 // bullets in the magazine (written by the weapon each frame)
  int reserve = 0;                  // bullets in reserve
  bool showMags = true;             // the magazine count is shown
  engine::Ref<engine::Text> label;  // empty: the text on this object

  void onLateUpdate() override;

  static void describe(engine::Describe<AmmoDisplay>& d);
};

}  // namespace kit
