// Points at whoever just hurt the player: an arrow at the edge of the screen, at the attacker's
// bearing from the view (ahead at the top, behind at the bottom), turned to point that way, fading
// out.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class PlayerController;

class DamageIndicator : public engine::Component {
 public:
  engine::Ref<PlayerController> player;   // empty: the first in the scene
  engine::Ref<engine::SceneObject> mark;  // a rect with an image of an arrow pointing up
  float margin = 60;                      // from the mark's middle to the screen's edge, layout units
  float showTime = 1;                     // seconds it takes to fade

  void onUpdate() override;

  static void describe(engine::Describe<DamageIndicator>& d);
};

}  // namespace kit
