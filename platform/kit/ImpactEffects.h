// What a hit looks like: blood on flesh, a splash on water, sparks elsewhere; bullet marks left on
// surfaces; tracers along shots. Counts what it played so the HUD and tests can read it.
#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Collider;
class ParticleSystem;
struct RaycastHit;
}  // namespace engine

namespace kit {

class PlayerWalker;

class ImpactEffects : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> bloodEffect, waterEffect, sparkEffect, tracerEffect;
  int burst = 8;                     // particles per impact
  int bulletMarkPoolIndex = 0;       // object-pool registration of a bullet mark; 0: none
  float markOffset = 0.01f;          // how far off the surface a mark sits
  engine::Ref<PlayerWalker> walker;  // tells a swimming player's tracers; empty: found in the scene

  int bloodCount = 0, surfaceCount = 0, markCount = 0, tracerCount = 0;

  // The effect for a hit on `hitCollider` at `point`; false when none could be played.
  bool impactEffect(engine::Collider* hitCollider, engine::Vec3 point, bool npcAttack, bool meleeAttack,
                    engine::Vec3 normal);
  // A bullet hole where a shot struck; melee leaves none.
  void bulletMark(const engine::RaycastHit& hit, bool meleeAttack);
  // A tracer from `position` along `direction`, starting `dist` on (`swimDist` under water).
  void tracer(engine::Vec3 direction, engine::Vec3 position, float dist, float swimDist, bool byPlayer);

  static void describe(engine::Describe<ImpactEffects>& d);

 private:
  static void burstAt(engine::ParticleSystem& effect, engine::Vec3 point, engine::Vec3 facing, int count);
};

}  // namespace kit
