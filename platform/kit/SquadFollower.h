// A member of an NPC squad: walks to the place its leader gives it, by its navigation agent when it
// has one, else straight over the ground.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class SquadFollower : public engine::Component {
 public:
  float speed = 3.5f;  // metres a second, when there is no navigation agent to walk
  float arriveDistance = 0.2f;

  // The place to keep; the leader calls this every frame.
  void fallIn(engine::Vec3 place);
  bool hasPlace() const { return run_.hasPlace; }
  engine::Vec3 place() const { return run_.place; }

  void onUpdate() override;
  static void describe(engine::Describe<SquadFollower>& d);

 private:
  // Play-time state; a copy starts with no place.
  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = delete;
    engine::Vec3 place;
    bool hasPlace = false;
  };
  Run run_;
};

}  // namespace kit
