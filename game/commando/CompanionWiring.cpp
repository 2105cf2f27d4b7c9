// Small wiring of the commando maps.
#include "game/commando/CompanionWiring.h"

#include "platform/engine/Registry.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/SquadFollower.h"
#include "platform/kit/SquadLeader.h"

namespace game {

// Makes single links between scene objects that the commando maps need. The companion and squad
// links are made in onCreate, the climbing trigger's when a collider enters it. Each reference
// goes through check_ first, and a missing one skips the change.
void CompanionScript::onCreate() {
  auto* health = Companion ? Companion->get<kit::NpcHealth>() : nullptr;
  if (check_(*this, health, "Companion's NpcHealth")) health->isCompanion = true;
}

void CompanionScript::describe(engine::Describe<CompanionScript>& d) {
  d.field("Companion", &CompanionScript::Companion).required();
}

void SquadMemberSetter::onCreate() {
  // Replaces the captain's whole follower list, so an empty squadMembers leaves it with no
  // followers.
  if (check_(*this, captain, "captain")) captain->followers = squadMembers;
}

void SquadMemberSetter::describe(engine::Describe<SquadMemberSetter>& d) {
  d.field("captain", &SquadMemberSetter::captain)
      .required()
      .field("squadMembers", &SquadMemberSetter::squadMembers);
}

void EdgeClimbTriggerActivate::onTriggerEnter(engine::Collider&) {
  // Nothing here switches the trigger off again.
  if (check_(*this, triggerToActivate, "triggerToActivate")) triggerToActivate->setEnabled(true);
}

void EdgeClimbTriggerActivate::describe(engine::Describe<EdgeClimbTriggerActivate>& d) {
  d.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate).required();
}

}  // namespace game
