// Projectile strikes and blasts.
#include "platform/kit/Damage.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Saturate.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/kit/BodyPartDamage.h"
#include "platform/kit/Breakable.h"
#include "platform/kit/Explosive.h"
#include "platform/kit/FallingProp.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/Mine.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"

namespace kit {

using engine::Vec3;

// Turns an attack into applyDamage() calls on whatever can take them. strike() tries one object's
// receivers in a fixed order and stops at the first found, so a hit box with its multiplier wins
// over the NpcHealth above it. detonate() instead sweeps the scene once per receiver type and
// scales damage by distance. Explosive and Mine call detonate() from inside their own
// applyDamage() path, so one blast can set off others before it returns, and their exploded flags
// end that recursion.
bool strike(engine::SceneObject& struck, float amount, Vec3 direction, Vec3 attackerPosition,
            engine::SceneObject* attacker, bool byPlayer) {
  if (auto* box = struck.get<HitBox>()) {
    // A player's shot at a companion is used up here: true tells the caller something was struck,
    // though no damage is passed on.
    if (struck.compareTag("CompanionHitBox") && byPlayer) return true;
    box->applyDamage(amount, direction, attackerPosition, attacker, byPlayer, false);
  } else if (auto* part = struck.get<BodyPartDamage>()) {
    part->applyDamage(amount, direction, attackerPosition, attacker, byPlayer, false);
  } else if (auto* npc = struck.getInParent<NpcHealth>()) {
    npc->applyDamage(amount, direction, attackerPosition, attacker, byPlayer, false);
  } else if (auto* b = struck.get<Breakable>()) {
    b->applyDamage(amount);
  } else if (auto* e = struck.get<Explosive>()) {
    e->applyDamage(amount);
  } else if (auto* m = struck.get<Mine>()) {
    m->applyDamage(amount);
  } else if (auto* f = struck.get<FallingProp>()) {
    f->applyDamage(amount);
  } else if (auto* p = struck.getInParent<PlayerController>()) {
    if (byPlayer) return false;
    p->applyDamage(amount);
  } else {
    return false;
  }
  return true;
}

// Calls hurt() for each T whose origin lies within the radius, with a share falling linearly from
// 1 at the centre to 0 at the edge: 1.5 away in a radius of 6 gives 0.75, so 150 damage becomes
// 112.5. Only distance counts, not what stands between.
template <class T, class Hurt>
static void inRadius(const engine::Engine& engine, Vec3 center, float radius, Hurt hurt) {
  for (T* t : engine.findAll<T>()) {
    float d = engine::distance(t->transform().position(), center);
    if (d <= radius) hurt(*t, 1 - d / radius, t->transform().position() - center);
  }
}

void detonate(engine::Engine& engine, Vec3 center, float radius, float damage, float force,
              engine::SceneObject* attacker, bool byPlayer, engine::ParticleSystem* effect) {
  if (effect) {
    effect->transform().setPosition(center);
    effect->emit(engine::toInt(effect->emissionRate));
  }
  // The effect has already played by now; a zero radius would make the share divide by zero.
  if (radius <= 0) return;
  // Health is hurt directly, not through hit boxes, so no hit box multiplier applies to a blast.
  inRadius<NpcHealth>(engine, center, radius, [&](NpcHealth& n, float share, Vec3 dir) {
    n.applyDamage(damage * share, dir, center, attacker, byPlayer, true);
  });
  inRadius<PlayerController>(engine, center, radius,
                             [&](PlayerController& p, float share, Vec3) { p.applyDamage(damage * share); });
  inRadius<Breakable>(engine, center, radius,
                      [&](Breakable& b, float share, Vec3) { b.applyDamage(damage * share); });
  inRadius<FallingProp>(engine, center, radius,
                        [&](FallingProp& f, float share, Vec3) { f.applyDamage(damage * share); });
  // Others go off in turn; each goes off once.
  inRadius<Explosive>(engine, center, radius,
                      [&](Explosive& e, float share, Vec3) { e.applyDamage(damage * share); });
  inRadius<Mine>(engine, center, radius, [&](Mine& m, float share, Vec3) { m.applyDamage(damage * share); });
  inRadius<engine::Rigidbody>(engine, center, radius, [&](engine::Rigidbody& b, float share, Vec3 dir) {
    if (!b.isKinematic) b.addForce(dir.normalized() * (force * share), engine::ForceMode::Impulse);
  });
}

}  // namespace kit
