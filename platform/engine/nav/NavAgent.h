// A character that walks itself to a destination: straight over the ground at its speed, facing its way.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace engine {

class NavAgent : public Component {
 public:
  float speed = 3.5f;  // metres a second
  float stoppingDistance = 0;
  bool isStopped = false;  // holds the agent where it is, keeping its path

  static void describe(Describe<NavAgent>& d);

  void setDestination(Vec3 target);
  void resetPath();
  Vec3 destination() const { return run_.destination; }
  bool hasPath() const { return run_.hasPath; }
  // Over the ground (height left out) to the destination; 0 without a path.
  float remainingDistance() const;
  // What the agent moved by in the last frame, per second.
  Vec3 velocity() const { return run_.velocity; }

  void onUpdate() override;
  void onDisable() override;

 private:
  // Play-time state; a copy starts without a path.
  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = delete;
    Vec3 destination;
    Vec3 velocity;
    bool hasPath = false;
  };
  Run run_;
};

}  // namespace engine
