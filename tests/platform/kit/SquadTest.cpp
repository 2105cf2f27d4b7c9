// The NPC kit's squad: followers keep formation behind their leader, walked by a navigation agent or
// straight, and a replaced squad lets the dropped members go.
#include <gtest/gtest.h>

#include "game/Registration.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/kit/SquadFollower.h"
#include "platform/kit/SquadLeader.h"
#include "support/Harness.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

struct Squad : ::testing::Test {
  harness::Harness h;
  engine::Engine& e = h.engine();
  SceneObject& captain = e.createObject("Captain");
  kit::SquadLeader& leader = captain.add<kit::SquadLeader>();

  void SetUp() override { game::registerAll(e.registry()); }

  kit::SquadFollower& member(const std::string& name, Vec3 at, bool walksByAgent) {
    SceneObject& o = e.createObject(name);
    o.transform.setPosition(at);
    if (walksByAgent) o.add<engine::NavAgent>().speed = 4;
    auto& follower = o.add<kit::SquadFollower>();
    follower.speed = 4;
    follower.arriveDistance = 0.01f;
    return follower;
  }
  static float gap(const kit::SquadFollower& f, Vec3 at) {
    return engine::distance(f.transform().position(), at);
  }
};

TEST_F(Squad, FollowersTakeTheirPlacesBehindTheLeaderAndFollowItsTurn) {
  for (bool byAgent : {true, false}) {
    kit::SquadFollower& left = member("Left", {-6, 0, 5}, byAgent);
    kit::SquadFollower& right = member("Right", {8, 0, 3}, byAgent);
    leader.followers = {&left, &right};
    captain.transform.setPosition({0, 0, 0});
    captain.transform.setRotation(engine::Quat::euler({20, 0, 0}));  // a look downwards keeps them level
    h.advance(4);
    EXPECT_LT(gap(left, {-1, 0, -2}), 0.05f) << byAgent;
    EXPECT_LT(gap(right, {1, 0, -2}), 0.05f) << byAgent;

    // Turned about and moved on, the files swap sides behind it.
    captain.transform.setPosition({0, 0, 10});
    captain.transform.setRotation(engine::Quat::euler({0, 180, 0}));
    h.advance(5);
    EXPECT_LT(gap(left, {1, 0, 12}), 0.05f) << byAgent;
    EXPECT_LT(gap(right, {-1, 0, 12}), 0.05f) << byAgent;
    e.destroy(left.object());
    e.destroy(right.object());
    h.frames(1);
  }
}

TEST_F(Squad, AReplacedSquadLeavesTheDroppedMemberWhereItStood) {
  kit::SquadFollower& first = member("First", {0, 0, 0}, false);
  kit::SquadFollower& second = member("Second", {3, 0, 0}, true);
  kit::SquadFollower& third = member("Third", {5, 0, 0}, false);
  leader.followers = {&first, &second, &third};
  h.advance(3);
  const Vec3 stood = first.transform().position();

  leader.followers = {&second};
  e.destroy(third.object());  // a destroyed member is skipped, never followed
  captain.transform.setPosition({0, 0, 20});
  h.advance(7);
  EXPECT_LT(gap(first, stood), 0.01f);
  EXPECT_LT(gap(second, {-1, 0, 18}), 0.05f);
}

}  // namespace
