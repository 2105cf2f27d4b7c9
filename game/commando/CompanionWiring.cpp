// Small wiring of the commando maps.
#include "game/commando/CompanionWiring.h"

#include "platform/engine/physics/BoxCollider.h"
#include "platform/kit/NpcHealth.h"

namespace game {

void CompanionScript::onCreate() {
  auto* health = Companion ? Companion->get<kit::NpcHealth>() : nullptr;
  if (check_(*this, health, "Companion's NpcHealth")) health->isCompanion = true;
}

void CompanionScript::describe(engine::Describe<CompanionScript>& d) {
  d.field("Companion", &CompanionScript::Companion).required();
}

void EdgeClimbTriggerActivate::onTriggerEnter(engine::Collider&) {
  if (check_(*this, triggerToActivate, "triggerToActivate")) triggerToActivate->setEnabled(true);
}

void EdgeClimbTriggerActivate::describe(engine::Describe<EdgeClimbTriggerActivate>& d) {
  d.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate).required();
}

}  // namespace game
