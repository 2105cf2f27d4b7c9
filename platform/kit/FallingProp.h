// An object held in place until a hit knocks it loose: its rigid body then falls under gravity.
#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Rigidbody;
}

namespace kit {

class FallingProp : public engine::Component {
 public:
  float hitPoints = 1;  // damage that knocks it loose
  bool fallen = false;
  engine::Ref<engine::Rigidbody> body;  // switched on when it falls; empty: on this object

  void applyDamage(float amount);

  void onCreate() override;

  static void describe(engine::Describe<FallingProp>& d);
};

}  // namespace kit
