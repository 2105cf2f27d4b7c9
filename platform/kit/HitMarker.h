// Shows the hit marker for a moment after each of the player's hits.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class PlayerController;

class HitMarker : public engine::Component {
 public:
  engine::Ref<PlayerController> player;     // empty: the first in the scene
  engine::Ref<engine::SceneObject> marker;  // shown while a hit is fresh
  float showTime = 0.2f;

  void onUpdate() override;

  static void describe(engine::Describe<HitMarker>& d);
};

}  // namespace kit
