// Keeps its object's rect on the part of the screen the device leaves to the game: the whole parent
// less the safe-area insets the touch controls were told. The HUD's controls sit inside it, so a notch
// or a rounded corner never hides one.
#pragma once

#include "platform/engine/Component.h"

namespace touch {

class SafeAreaFrame : public engine::Component {
 public:
  void onEnable() override { fit(); }
  void onLateUpdate() override { fit(); }
  // Sets the rect from the insets now.
  void fit();

  static void describe(engine::Describe<SafeAreaFrame>&) {}
};

}  // namespace touch
