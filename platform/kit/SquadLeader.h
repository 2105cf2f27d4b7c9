// The head of an NPC squad: hands each follower its place in a formation behind the leader.
#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace kit {

class SquadFollower;

class SquadLeader : public engine::Component {
 public:
  // The squad, in formation order; replace it whole to change the squad. A follower taken off the
  // list gets no more places and stops where its last one was.
  std::vector<engine::Ref<SquadFollower>> followers;
  float spacing = 2;  // metres between ranks, and between the two files

  // Where the follower at `place` stands: two files behind the leader, a rank for every two places,
  // level with the leader.
  engine::Vec3 formationPoint(int place) const;

  void onUpdate() override;
  static void describe(engine::Describe<SquadLeader>& d);
};

}  // namespace kit
