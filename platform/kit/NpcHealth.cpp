// Hit points and death of an NPC character.
#include "platform/kit/NpcHealth.h"

#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/NpcBrain.h"

namespace kit {

std::function<void(NpcHealth&)> NpcHealth::deathReport;

NpcBrain* NpcHealth::ownBrain() {
  if (!brain) brain = get<NpcBrain>();
  return brain.get();
}

void NpcHealth::applyDamage(float amount, engine::Vec3 direction, engine::Vec3 attackerPosition,
                            engine::SceneObject* attacker, bool byPlayer, bool, engine::Rigidbody* hitBody,
                            float bodyForce) {
  if (dead) return;
  hitPoints -= amount;
  NpcBrain* mind = ownBrain();
  if (byPlayer && mind && mind->isActiveAndEnabled()) mind->alert(attackerPosition, attacker);
  deathCheck();
  if (dead && hitBody && bodyForce > 0)
    hitBody->addForce(direction.normalized() * bodyForce, engine::ForceMode::Impulse);
}

void NpcHealth::deathCheck() {
  if (dead || hitPoints > 0) return;
  dead = true;
  hitPoints = 0;
  // The body stops where it fell.
  if (NpcBrain* mind = ownBrain()) mind->setEnabled(false);
  if (auto* agent = get<engine::NavAgent>()) agent->setEnabled(false);
  if (deathReport) deathReport(*this);
  invoke(&NpcHealth::removeBody, removeBodyDelay);
}

void NpcHealth::removeBody() { object().setActive(false); }

void NpcHealth::describe(engine::Describe<NpcHealth>& d) {
  d.field("hitPoints", &NpcHealth::hitPoints)
      .field("maxHitPoints", &NpcHealth::maxHitPoints)
      .field("isCompanion", &NpcHealth::isCompanion)
      .field("removeBodyDelay", &NpcHealth::removeBodyDelay)
      .field("miniMapMarker", &NpcHealth::miniMapMarker)
      .field("brain", &NpcHealth::brain);
}

}  // namespace kit
