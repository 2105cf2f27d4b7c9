// A mine: goes off when the player or a character steps into its trigger, or when it is shot.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class Mine : public engine::Component {
 public:
  float blastRadius = 4, blastDamage = 200, blastForce = 10;
  bool exploded = false;

  void applyDamage(float amount);
  void explode();
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describe<Mine>& d);
};

}  // namespace kit
