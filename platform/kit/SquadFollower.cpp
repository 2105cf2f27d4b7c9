// The squad follower of the NPC kit.
#include "platform/kit/SquadFollower.h"

#include <algorithm>

#include "platform/engine/Registry.h"
#include "platform/engine/Time.h"
#include "platform/engine/nav/NavAgent.h"

namespace kit {

// Keeps the last place given and walks there every frame, by the navigation agent if the object
// has one, else in straight level steps.
void SquadFollower::fallIn(engine::Vec3 place) {
  run_.place = place;
  run_.hasPlace = true;
}

void SquadFollower::onUpdate() {
  if (!run_.hasPlace) return;
  if (auto* agent = object().get<engine::NavAgent>()) {
    agent->stoppingDistance = arriveDistance;
    agent->setDestination(run_.place);
    return;
  }
  engine::Vec3 way = run_.place - transform().position();
  way.y = 0;
  // Stopping here on arrival also keeps the division below from meeting a zero length.
  const float left = way.length() - arriveDistance;
  if (left <= 0) return;
  way = way / way.length();
  // The smaller value prevents overshooting: with 0.1 m left, a 0.35 m step becomes 0.1 m.
  transform().setPosition(transform().position() + way * std::min(speed * time().deltaTime, left));
  transform().setRotation(engine::Quat::lookRotation(way));
}

void SquadFollower::describe(engine::Describe<SquadFollower>& d) {
  d.field("speed", &SquadFollower::speed).field("arriveDistance", &SquadFollower::arriveDistance);
}

}  // namespace kit
