// Navigation agents walking straight to their destinations over the ground.
#include <gtest/gtest.h>

#include "platform/engine/nav/NavAgent.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Drives one agent frame by frame and compares its position, velocity and remaining distance with
// values worked out by hand, each axis within a tolerance. The fixture's step of 0.02 s turns
// frame counts into time, so 50 frames are one second.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class NavAgents : public ::testing::Test {
 protected:
  harness::Harness h{0.02f};
  SceneObject& walker = h.engine().createObject("Walker");
  NavAgent& agent = walker.add<NavAgent>();
};

}  // namespace

TEST_F(NavAgents, WalkAtTheirSpeedOverTheGroundAndStopAtTheDestination) {
  agent.speed = 2;
  EXPECT_EQ(agent.remainingDistance(), 0.0f);  // no path yet
  agent.setDestination({3, 7, 4});             // 5 m away over the ground
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.remainingDistance(), 5.0f, 1e-5f);

  // One second at speed 2 covers 2 of the 5 m, so the walker stands at two fifths of (3, 4), which
  // is (1.2, 1.6).
  h.frames(50);
  expectNear(walker.transform.position(), {1.2f, 0, 1.6f});  // its height is kept
  expectNear(agent.velocity(), {1.2f, 0, 1.6f});
  expectNear(walker.transform.forward(), {0.6f, 0, 0.8f});  // facing its way
  EXPECT_NEAR(agent.remainingDistance(), 3.0f, 1e-4f);

  // Two more seconds would cover 4 m with only 3 left, so the agent has to stop by itself.
  h.frames(100);
  expectNear(walker.transform.position(), {3, 0, 4});
  EXPECT_NEAR(agent.remainingDistance(), 0.0f, 1e-4f);
  expectNear(agent.velocity(), {});
  EXPECT_TRUE(agent.hasPath());
}

TEST_F(NavAgents, HoldBackAtTheStoppingDistanceAndWhileHeld) {
  struct Case {
    const char* what;
    float speed, stoppingDistance;
    bool stopped, enabled;
    Vec3 after;
  };
  const Case cases[] = {
      {"stops short", 4, 1.5f, false, true, {0, 0, 8.5f}},
      {"held by isStopped", 4, 0, true, true, {0, 0, 0}},
      {"speed 0", 0, 0, false, true, {0, 0, 0}},
      {"switched off", 4, 0, false, false, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // The cases share one agent, so each starts again from the origin and sets every value before
    // asking for the path.
    walker.transform.setPosition({});
    agent.speed = c.speed;
    agent.stoppingDistance = c.stoppingDistance;
    agent.isStopped = c.stopped;
    agent.setEnabled(c.enabled);
    agent.setDestination({0, 0, 10});
    // Four seconds at speed 4 would cover 16 m, enough to reach 10 - 1.5 = 8.5 and show any
    // overshoot.
    h.frames(200);
    SCOPED_TRACE(c.what);
    expectNear(walker.transform.position(), c.after);
    expectNear(agent.velocity(), {});
  }
}
