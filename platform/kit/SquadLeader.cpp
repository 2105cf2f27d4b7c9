// The squad leader of the NPC kit.
#include "platform/kit/SquadLeader.h"

#include "platform/engine/Registry.h"
#include "platform/kit/SquadFollower.h"

namespace kit {

engine::Vec3 SquadLeader::formationPoint(int place) const {
  // Along the ground, so a leader that looks up or down keeps its squad on its feet.
  engine::Vec3 back = transform().forward() * -1.0f;
  back.y = 0;
  back = back.length() > 1e-5f ? back / back.length() : engine::Vec3{0, 0, -1};
  const engine::Vec3 side{-back.z, 0, back.x};
  const float rank = static_cast<float>(1 + place / 2);
  const float file = place % 2 == 0 ? -0.5f : 0.5f;
  return transform().position() + back * (rank * spacing) + side * (file * spacing);
}

void SquadLeader::onUpdate() {
  for (std::size_t i = 0; i < followers.size(); ++i)
    if (SquadFollower* follower = followers[i].get()) follower->fallIn(formationPoint(static_cast<int>(i)));
}

void SquadLeader::describe(engine::Describe<SquadLeader>& d) {
  d.field("followers", &SquadLeader::followers).field("spacing", &SquadLeader::spacing);
}

}  // namespace kit
