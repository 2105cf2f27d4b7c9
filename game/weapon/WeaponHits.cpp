// What one hit of a pellet, a melee check or a pass-through below water does: in a sniper mission
// first the sniper rules (WeaponSniper.cpp); then it pushes loose bodies, damages what it struck by
// the struck object's layer, spares the companion and shows the impact.
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/BodyPartDamage.h"
#include "platform/kit/Breakable.h"
#include "platform/kit/Explosive.h"
#include "platform/kit/FallingProp.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/Mine.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"

namespace game {

namespace {

constexpr int kCharacters = 13, kBreakables = 1, kDamageable = 0;
constexpr int kFleshEffectsPerShot = 3;

// The first of the receivers the object carries takes the damage; true when one did.
template <class T>
bool damageIf(engine::SceneObject& o, float amount) {
  T* receiver = o.get<T>();
  if (receiver) receiver->applyDamage(amount);
  return receiver != nullptr;
}
template <class T, class U, class... More>
bool damageIf(engine::SceneObject& o, float amount) {
  return damageIf<T>(o, amount) || damageIf<U, More...>(o, amount);
}

}  // namespace

void WeaponBehavior::HitObject(const engine::RaycastHit& hit, Vec3 directionArg, bool isSecondCast) {
  if (!hit.collider || !kitReady_) return;
  engine::SceneObject& struck = hit.collider->object();
  kit::PlayerController& player = *playerControllerComponent;
  if (isSniperMode) sniperHit(struck, hit.point);

  if (hit.rigidbody && hit.rigidbody->useGravity)
    hit.rigidbody->addForceAtPosition(directionArg * (force / (clock().fixedDeltaTime * 100)), hit.point);

  damageAmt = meleeActive ? offhandMeleeDamage : static_cast<float>(damage);
  engine::Vec3 attackerPosition = camera() ? camera()->position() : transform().position();
  switch (struck.layer) {
    case kCharacters: {
      auto* npc = struck.get<kit::NpcHealth>();
      auto* brain = struck.get<kit::NpcBrain>();
      if (npc && brain && brain->isActiveAndEnabled()) {
        npc->applyDamage(damageAmt, directionArg, attackerPosition, &object(), true, false);
        player.updateHitTime();
      }
      auto* part = struck.get<kit::BodyPartDamage>();
      if (part && part->brainEnabled()) {
        part->applyDamage(damageAmt, directionArg, attackerPosition, &object(), true, false);
        player.updateHitTime();
      }
      break;
    }
    // Props take their damage without the hit marker: it tells of hits on people only.
    case kBreakables:
      damageIf<kit::Breakable>(struck, damageAmt);
      break;
    case kDamageable: {
      damageIf<kit::FallingProp>(struck, damageAmt);
      bool damaged = damageIf<kit::Breakable, kit::Explosive, kit::Mine>(struck, damageAmt);
      // The companion's hit boxes never take the player's damage.
      if (!damaged && !struck.compareTag("CompanionHitBox") && damageIf<kit::HitBox>(struck, damageAmt))
        player.updateHitTime();
      break;
    }
    default:
      break;
  }

  // Below water a shot still damages, but nothing shows.
  if (isSecondCast) return;
  kit::ImpactEffects* effects = impactEffectsComponent.get();
  if (!effects) return;
  bool melee = isMelee() || meleeActive;
  if (struck.compareTag("Flesh")) {
    if (++hitCount > kFleshEffectsPerShot) return;
    engine::Vec3 back = camera() ? camera()->forward() * 0.2f : engine::Vec3{};
    effects->impactEffect(hit.collider, hit.point - back, false, melee, hit.normal);
    return;
  }
  effects->impactEffect(hit.collider, hit.point, false, melee, hit.normal);
  if (!hit.isTrigger) effects->bulletMark(hit, melee);
}

}  // namespace game
