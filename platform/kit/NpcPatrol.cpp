// Walking an enemy's beat between hunts.
#include "platform/kit/NpcPatrol.h"

#include "platform/engine/Registry.h"
#include "platform/engine/Time.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/kit/NpcBrain.h"

namespace kit {

void NpcPatrol::onCreate() {
  if (!agent) agent = getInParent<engine::NavAgent>();
  if (!brain) brain = getInParent<NpcBrain>();
}

void NpcPatrol::walkTo(int point) {
  run_.next = point;
  run_.walking = true;
  agent->speed = speed;
  agent->stoppingDistance = 0;
  agent->isStopped = false;
  agent->setDestination(points[static_cast<std::size_t>(point)]);
}

void NpcPatrol::onUpdate() {
  if (!agent || !agent->enabled() || points.empty()) return;
  // The hunt has the agent; once it is given up the beat goes on from the point it was heading for.
  if (brain && brain->huntPlayer) {
    run_.hunting = true;
    return;
  }
  const double now = time().time;
  if (run_.next < 0 || run_.hunting) {
    run_.hunting = false;
    walkTo(run_.next < 0 ? 0 : run_.next);
    return;
  }
  if (run_.walking && agent->remainingDistance() <= arriveDistance) {
    run_.walking = false;
    run_.waitUntil = now + pause;
  }
  if (!run_.walking && now >= run_.waitUntil) walkTo((run_.next + 1) % static_cast<int>(points.size()));
}

void NpcPatrol::describe(engine::Describe<NpcPatrol>& d) {
  d.field("points", &NpcPatrol::points)
      .field("speed", &NpcPatrol::speed)
      .field("pause", &NpcPatrol::pause)
      .field("arriveDistance", &NpcPatrol::arriveDistance)
      .field("agent", &NpcPatrol::agent)
      .field("brain", &NpcPatrol::brain);
}

}  // namespace kit
