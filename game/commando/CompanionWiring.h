// Small wiring of the commando maps: the friendly companion, an NPC squad, a climbable edge.
#pragma once

#include <vector>

#include "game/ambient/RefCheck.h"
#include "platform/engine/Component.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace kit {
class SquadFollower;
class SquadLeader;
}  // namespace kit

namespace game {

// Marks the companion, so that its death is reported as the companion's and never as a kill.
class CompanionScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Companion;

  void onCreate() override;
  static void describe(engine::Describe<CompanionScript>& d);

 private:
  RefCheck check_;
};

// Hands the captain its squad at creation, before any component of the scene starts, so the squad
// walks in formation from its first frame.
class SquadMemberSetter : public engine::Component {
 public:
  engine::Ref<kit::SquadLeader> captain;
  std::vector<engine::Ref<kit::SquadFollower>> squadMembers;

  void onCreate() override;
  static void describe(engine::Describe<SquadMemberSetter>& d);

 private:
  RefCheck check_;
};

// Switches a climbing trigger on when anything reaches the edge below it.
class EdgeClimbTriggerActivate : public engine::Component {
 public:
  engine::Ref<engine::BoxCollider> triggerToActivate;

  void onTriggerEnter(engine::Collider& other) override;
  static void describe(engine::Describe<EdgeClimbTriggerActivate>& d);

 private:
  RefCheck check_;
};

}  // namespace game
