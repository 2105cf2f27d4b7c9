// Keeps the crosshair where a shot without spread would land: the current weapon's aim line,
// projected through the main camera, sets the position of this object's rect on the screen.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class PlayerController;

class CrosshairPlacer : public engine::Component {
 public:
  engine::Ref<PlayerController> player;  // empty: the first in the scene
  float distance = 100;                  // how far along the aim line the point is taken

  void onLateUpdate() override;

  static void describe(engine::Describe<CrosshairPlacer>& d);
};

}  // namespace kit
