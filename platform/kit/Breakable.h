// An object that breaks when enough damage has reached it: it disappears and, if it has one, its
// broken version takes its place.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class Breakable : public engine::Component {
 public:
  float hitPoints = 30;
  bool broken = false;
  engine::Ref<engine::SceneObject> brokenVersion;  // shown where the object stood

  void applyDamage(float amount);

  static void describe(engine::Describe<Breakable>& d);
};

}  // namespace kit
