// An enemy's beat: while its brain isn't hunting, its navigation agent walks it from point to point
// of its route, round and round, pausing at each.
#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class NavAgent;
}

namespace kit {

class NpcBrain;

class NpcPatrol : public engine::Component {
 public:
  std::vector<engine::Vec3> points;  // world positions, walked in order, then from the first again
  float speed = 1.6f;                // a patrol walks; the hunt runs at the brain's speed
  float pause = 2;                   // seconds at each point
  float arriveDistance = 0.3f;
  engine::Ref<engine::NavAgent> agent;  // empty: on this object or above it
  engine::Ref<NpcBrain> brain;          // empty: on this object or above it

  int current() const { return run_.next; }

  void onCreate() override;
  void onUpdate() override;
  static void describe(engine::Describe<NpcPatrol>& d);

 private:
  void walkTo(int point);
  // Play-time state; a copy starts at its first point.
  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = delete;
    int next = -1;
    double waitUntil = 0;
    bool walking = false;
    bool hunting = false;
  };
  Run run_;
};

}  // namespace kit
