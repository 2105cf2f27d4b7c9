// A thrown grenade from the object pool: it bounces with its rigid body until its fuse runs out,
// then goes off and returns to the pool.
#pragma once

#include "platform/engine/Component.h"

namespace engine {
class ParticleSystem;
}

namespace kit {

class GrenadeProjectile : public engine::Component {
 public:
  float fuseTime = 2;  // seconds left; the thrower sets it at the throw
  float blastRadius = 7, blastDamage = 250, blastForce = 15;
  bool thrownByPlayer = true;
  engine::Ref<engine::ParticleSystem> effect;  // the blast, placed where it went off

  void onEnable() override;
  void onUpdate() override;

  static void describe(engine::Describe<GrenadeProjectile>& d);

 private:
  float defaultFuse_ = -1, defaultDamage_ = -1;
  bool defaultByPlayer_ = true;
};

}  // namespace kit
