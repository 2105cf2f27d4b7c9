// A barrel or tank that blows up once its hit points are gone, hurting what stands near it.
#pragma once

#include "platform/engine/Component.h"

namespace engine {
class ParticleSystem;
}

namespace kit {

class Explosive : public engine::Component {
 public:
  float hitPoints = 20;
  float blastRadius = 6, blastDamage = 150, blastForce = 12;
  bool exploded = false;
  engine::Ref<engine::ParticleSystem> effect;  // the fireball, placed where it went off

  void applyDamage(float amount);
  void explode();

  static void describe(engine::Describe<Explosive>& d);
};

}  // namespace kit
