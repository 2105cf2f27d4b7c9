// Impact effects, bullet marks and tracers.
#include "platform/kit/ImpactEffects.h"

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/PlayerWalker.h"

namespace kit {

using engine::Vec3;

// Plays the visible results of a shot through three separate calls: a particle burst chosen by the
// struck object's tag, a pooled mark fixed to the surface, and a tracer along the path. Burst and
// tracer share this helper, which moves one existing particle system to the spot and emits from
// it. A facing of almost no length gives no direction to look in, so the effect then keeps its
// earlier rotation.
void ImpactEffects::burstAt(engine::ParticleSystem& effect, Vec3 point, Vec3 facing, int count) {
  engine::Transform& t = effect.transform();
  t.setPosition(point);
  if (facing.lengthSquared() > 1e-8f) t.setRotation(engine::Quat::lookRotation(facing));
  effect.emit(count);
}

bool ImpactEffects::impactEffect(engine::Collider* hitCollider, Vec3 point, bool, bool, Vec3 normal) {
  if (!hitCollider) return false;
  const engine::SceneObject& struck = hitCollider->object();
  bool flesh = struck.compareTag("Flesh");
  engine::ParticleSystem* effect = flesh                        ? bloodEffect.get()
                                   : struck.compareTag("Water") ? waterEffect.get()
                                                                : sparkEffect.get();
  // An unassigned effect ends here, before the counters, and is not replaced by another kind.
  if (!effect) return false;
  burstAt(*effect, point, normal, burst);
  // Water and sparks share surfaceCount; only flesh adds to bloodCount.
  ++(flesh ? bloodCount : surfaceCount);
  return true;
}

void ImpactEffects::bulletMark(const engine::RaycastHit& hit, bool meleeAttack) {
  if (meleeAttack || !hit.collider || bulletMarkPoolIndex == 0) return;
  ObjectPool* pool = ObjectPool::of(engine());
  if (!pool) return;
  // The mark looks into the surface, against the normal. On a floor at height 0 with the normal
  // pointing up, it faces down and sits at markOffset, 0.01, above the floor. A missing normal
  // falls back to forward.
  Vec3 facing = hit.normal.lengthSquared() > 1e-8f ? -hit.normal : Vec3::forward();
  engine::SceneObject* mark = pool->spawn(bulletMarkPoolIndex, hit.point + hit.normal * markOffset,
                                          engine::Quat::lookRotation(facing));
  // An empty result leaves no mark and is not counted.
  if (!mark) return;
  // The mark rides on what it marks.
  mark->transform.setParent(&hit.collider->object(), true);
  ++markCount;
}

void ImpactEffects::tracer(Vec3 direction, Vec3 position, float dist, float swimDist, bool) {
  if (!walker) walker = engine().findFirst<PlayerWalker>();
  Vec3 along = direction.normalized();
  // Without a walker in the scene the ordinary distance is used.
  float start = walker && walker->holdingBreath ? swimDist : dist;
  // Counted before the effect is checked, so shots add up even when no tracer effect is assigned.
  ++tracerCount;
  if (tracerEffect) burstAt(*tracerEffect, position + along * start, along, 1);
}

void ImpactEffects::describe(engine::Describe<ImpactEffects>& d) {
  d.field("bloodEffect", &ImpactEffects::bloodEffect)
      .field("waterEffect", &ImpactEffects::waterEffect)
      .field("sparkEffect", &ImpactEffects::sparkEffect)
      .field("tracerEffect", &ImpactEffects::tracerEffect)
      .field("burst", &ImpactEffects::burst)
      .field("bulletMarkPoolIndex", &ImpactEffects::bulletMarkPoolIndex)
      .field("markOffset", &ImpactEffects::markOffset)
      .field("walker", &ImpactEffects::walker);
}

}  // namespace kit
