// An enemy's beat: its agent walks the points in turn, pausing at each, and the beat waits while the
// brain hunts, then goes on.
#include <gtest/gtest.h>

#include "platform/engine/nav/NavAgent.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcPatrol.h"
#include "support/Harness.h"

using engine::Vec3;

TEST(NpcPatrol, WalksItsPointsInTurnPausingAtEachAndWaitsOutAHunt) {
  harness::Harness h(0.05f);
  engine::SceneObject& guard = h.engine().createObject("Guard");
  auto& agent = guard.add<engine::NavAgent>();
  auto& brain = guard.add<kit::NpcBrain>();
  brain.setEnabled(false);  // no player here: only its hunt flag is read
  engine::SceneObject& beat = h.engine().createObject("Patrol", &guard);
  auto& patrol = beat.add<kit::NpcPatrol>();
  patrol.points = {{4, 0, 0}, {4, 0, 4}};
  patrol.speed = 2;
  patrol.pause = 1;

  h.advance(1.0);  // halfway to the first point
  EXPECT_NEAR(guard.transform.position().x, 2, 0.15f);
  EXPECT_EQ(patrol.current(), 0);
  h.advance(1.5);  // there, and pausing
  EXPECT_LT(engine::distance(guard.transform.position(), {4, 0, 0}), 0.31f);
  EXPECT_EQ(patrol.current(), 0);
  h.advance(1.0);  // on to the second
  EXPECT_EQ(patrol.current(), 1);
  EXPECT_FLOAT_EQ(agent.speed, 2);

  // A hunt takes the agent; the beat leaves it alone, then goes back to the point it was walking to.
  brain.huntPlayer = true;
  agent.speed = 3.5f;
  agent.setDestination({-10, 0, 0});
  h.advance(0.5);
  EXPECT_EQ(agent.destination(), (Vec3{-10, 0, 0}));
  brain.huntPlayer = false;
  h.advance(0.1);
  EXPECT_EQ(agent.destination(), (Vec3{4, 0, 4}));
  EXPECT_FLOAT_EQ(agent.speed, 2);
  h.advance(4);  // at the second point, a pause, and on to the first again
  EXPECT_EQ(patrol.current(), 0);
}
