// Points at whoever just hurt the player: a mark on a ring round the middle of the screen, at the
// attacker's bearing from the view (ahead at the top, behind at the bottom), fading out.
#pragma once

#include "platform/engine/Engine.h"

namespace kit {

class PlayerController;

class DamageIndicator : public engine::Component {
 public:
  engine::Ref<PlayerController> player;   // empty: the first in the scene
  engine::Ref<engine::SceneObject> mark;  // a rect with an image, placed on the ring
  float radius = 150;                     // of the ring, in screen pixels
  float showTime = 1;                     // seconds it takes to fade

  void onUpdate() override;

  static void describe(engine::Describe<DamageIndicator>& d);
};

}  // namespace kit
