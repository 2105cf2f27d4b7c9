// The player's inputs for this frame, read from the touch controls: held buttons, presses of this
// frame, the move stick and the look drag. Put it first on the player object so that everything
// else on the player reads this frame's values.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class PlayerController;

class InputState : public engine::Component {
 public:
  bool fireHold = false, firePress = false;
  bool reloadPress = false;
  bool fireModePress = false;
  bool dpadUpPress = false;  // a game pad's d-pad; no touch control feeds it
  bool zoomHold = false, zoomPress = false;
  bool flashlightPress = false;
  bool meleePress = false;
  bool grenadeHold = false, grenadePress = false;
  bool jumpPress = false;
  bool crouchPress = false;
  bool pronePress = false;
  bool viewTogglePress = false;  // between the first- and third-person views
  bool sprintHold = false;
  bool selectNextPress = false;
  float moveX = 0, moveY = 0;  // the move stick, -1 to 1
  float lookX = 0, lookY = 0;  // the "Mouse X" and "Mouse Y" axes

  // Fire is also held while the player controller's auto-fire rests on a hit box.
  engine::Ref<PlayerController> controller;
  bool lockCursor = false;  // the mouse is captured while the player plays
  // The scope control (the right mouse button, a pad's left trigger) aims while held. Off on a rig
  // whose scope is a toggle of its own (the sniper missions).
  bool scopeAims = false;

  void onUpdate() override;

  static void describe(engine::Describe<InputState>& d);

 private:
  void keepCursor();
};

}  // namespace kit
