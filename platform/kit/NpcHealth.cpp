// Hit points and death of an NPC character.
#include "platform/kit/NpcHealth.h"

namespace kit {

std::function<void(NpcHealth&)> NpcHealth::deathReport;

void NpcHealth::applyDamage(float amount, engine::Vec3, engine::Vec3, engine::SceneObject*, bool, bool) {
  if (dead) return;
  hitPoints -= amount;
  deathCheck();
}

void NpcHealth::deathCheck() {
  if (dead || hitPoints > 0) return;
  dead = true;
  hitPoints = 0;
  if (deathReport) deathReport(*this);
  invoke(&NpcHealth::removeBody, removeBodyDelay);
}

void NpcHealth::removeBody() { object().setActive(false); }

void NpcHealth::describe(engine::Describe<NpcHealth>& d) {
  d.field("hitPoints", &NpcHealth::hitPoints)
      .field("maxHitPoints", &NpcHealth::maxHitPoints)
      .field("isCompanion", &NpcHealth::isCompanion)
      .field("removeBodyDelay", &NpcHealth::removeBodyDelay)
      .field("miniMapMarker", &NpcHealth::miniMapMarker);
}

}  // namespace kit
