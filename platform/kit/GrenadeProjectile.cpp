// Thrown grenades.
#include "platform/kit/GrenadeProjectile.h"

#include "platform/engine/render/ParticleSystem.h"
#include "platform/kit/Damage.h"
#include "platform/kit/ObjectPool.h"

namespace kit {

// Counts a fuse down each frame, then releases the grenade to the pool and detonates where it
// lies. Because pooled objects are reused, enabling restores the values remembered from the first
// enable, so a thrower must set its own after enabling.
void GrenadeProjectile::onEnable() {
  // Each throw starts from the configured fuse, blast and thrower unless the thrower sets others.
  if (defaultFuse_ < 0) {
    // A negative defaultFuse_ marks the first enable, the only time the configured values are
    // captured.
    defaultFuse_ = fuseTime;
    defaultDamage_ = blastDamage;
    defaultByPlayer_ = thrownByPlayer;
  }
  fuseTime = defaultFuse_;
  blastDamage = defaultDamage_;
  thrownByPlayer = defaultByPlayer_;
}

void GrenadeProjectile::onUpdate() {
  fuseTime -= time().deltaTime;
  // With frames of 0.5 s, a fuse of 2 goes off on the fourth update.
  if (fuseTime > 0) return;
  ObjectPool::release(object());
  detonate(engine(), transform().position(), blastRadius, blastDamage, blastForce, &object(), thrownByPlayer,
           effect.get());
}

void GrenadeProjectile::describe(engine::Describe<GrenadeProjectile>& d) {
  d.field("fuseTime", &GrenadeProjectile::fuseTime)
      .field("blastRadius", &GrenadeProjectile::blastRadius)
      .field("blastDamage", &GrenadeProjectile::blastDamage)
      .field("blastForce", &GrenadeProjectile::blastForce)
      .field("thrownByPlayer", &GrenadeProjectile::thrownByPlayer)
      .field("effect", &GrenadeProjectile::effect);
}

}  // namespace kit
