// The navigation mesh of a small yard: paths round a wall, a roof reached only by its ramp, rays
// along the ground, and agents that walk those paths.
#include <gtest/gtest.h>

#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Solid.h"
#include "support/Harness.h"

using namespace engine;

namespace {

Solid box(Vec3 center, Vec3 size, Vec3 euler = {}) {
  Solid s;
  s.shape.halfExtents = size * 0.5f;
  s.position = center;
  s.rotation = Quat::euler(euler);
  return s;
}

// A 40 m yard; a wall 10 m wide across the way from (0, 0, -5) to (0, 0, 5); a 4 m high block in
// the east with a ramp up to its roof, and one in the west without.
const Solid kGround = box({0, -0.5f, 0}, {40, 1, 40});
const Solid kWall = box({0, 1.5f, 0}, {10, 3, 1});
const Solid kEastBlock = box({14, 2, 0}, {6, 4, 6});
const Solid kRamp = box({14, 2, -6.9f}, {3, 0.4f, 10}, {-25, 0, 0});  // rises northwards to the roof's edge
const Solid kWestBlock = box({-14, 2, 0}, {6, 4, 6});

std::unique_ptr<NavMesh> yard() {
  const Solid solids[] = {kGround, kWall, kEastBlock, kRamp, kWestBlock};
  return NavMesh::build(solids);
}

// Points every 5 cm along the path, at knee height over it.
std::vector<Vec3> along(const NavPath& path) {
  std::vector<Vec3> out;
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    const Vec3 a = path.corners[i - 1], b = path.corners[i];
    const int steps = std::max(1, static_cast<int>(distance(a, b) / 0.05f));
    for (int s = 0; s <= steps; ++s) out.push_back(lerp(a, b, static_cast<float>(s) / steps) + Vec3{0, 0.5f, 0});
  }
  return out;
}

}  // namespace

TEST(NavMesh, APathGoesRoundTheWallAndNeverThroughIt) {
  auto mesh = yard();
  ASSERT_TRUE(mesh);
  const Vec3 from{0, 0, -5}, to{0, 0, 5};
  NavPath path = mesh->findPath(from, to);
  ASSERT_TRUE(path.complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_LT(distance(path.corners.front(), from), 0.2f);
  EXPECT_LT(distance(path.corners.back(), to), 0.2f);
  EXPECT_GT(path.length(), 10.5f);  // round an end of the wall: about 2 × √(5.4² + 5²)
  EXPECT_LT(path.length(), 16.0f);
  for (Vec3 p : along(path)) ASSERT_FALSE(kWall.contains(p)) << p.x << " " << p.z;

  // A ray along the ground meets the wall's foot, kept an agent's radius away.
  auto ray = mesh->raycast(from, to);
  ASSERT_TRUE(ray);
  EXPECT_TRUE(ray->blocked);
  EXPECT_NEAR(ray->point.z, -0.5f - mesh->settings().agentRadius, 0.35f);
  auto open = mesh->raycast(from, {-4, 0, -9});
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->blocked);

  // A point inside the wall is off the mesh; the nearest walkable one is beside it.
  auto near = mesh->nearestPoint({0, 0, 0.2f});
  ASSERT_TRUE(near);
  EXPECT_FALSE(kWall.contains(*near + Vec3{0, 0.5f, 0}));
  EXPECT_FALSE(mesh->nearestPoint({0, 0, 0.2f}, 0.3f));
}

TEST(NavMesh, ARoofIsReachedByItsRampOnly) {
  auto mesh = yard();
  ASSERT_TRUE(mesh);
  const Vec3 start{0, 0, -10};
  struct Case {
    const char* what;
    Vec3 goal;
    bool reachable;
  };
  const Case cases[] = {
      {"the east roof, up its ramp", {14, 4, 1}, true},
      {"the west roof, no way up", {-14, 4, 1}, false},
      {"inside the wall", {0, 0, 0}, false},
      {"beyond the yard", {60, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(mesh->reachable(start, c.goal, 0.5f), c.reachable);
  }
  NavPath up = mesh->findPath(start, {14, 4, 1});
  ASSERT_TRUE(up.complete);
  EXPECT_NEAR(up.corners.back().y, 4, 0.2f);
  // No way up: the walk ends on the ground by the west block, as near as it gets.
  NavPath partial = mesh->findPath(start, {-14, 4, 1});
  ASSERT_FALSE(partial.corners.empty());
  EXPECT_FALSE(partial.complete);
  EXPECT_NEAR(partial.corners.back().y, 0, 0.2f);
  EXPECT_LT(distance(partial.corners.back(), {-14, 0, 1}), 5.0f);  // at the block's foot
  // Off the mesh altogether: no walk at all.
  EXPECT_TRUE(mesh->findPath(start, {0, 0, 0}, 0.3f).corners.empty());
}

TEST(NavMesh, NothingWalkableGivesNoMesh) {
  EXPECT_FALSE(NavMesh::build({}));
  const Solid pole[] = {box({0, 5, 0}, {0.2f, 10, 0.2f})};
  EXPECT_FALSE(NavMesh::build(pole));
}

namespace {

class AgentsOnAMesh : public ::testing::Test {
 protected:
  AgentsOnAMesh() {
    addPhysics(h.engine());
    addNavigation(h.engine());
    solid("Ground", kGround);
    wall = &solid("Wall", kWall);
    walker.transform.setPosition({0, 0, -5});
    agent.speed = 4;
  }
  SceneObject& solid(const char* name, const Solid& s) {
    SceneObject& o = h.engine().createObject(name);
    o.transform.setPosition(s.position);
    o.transform.setRotation(s.rotation);
    o.add<BoxCollider>().size = s.shape.halfExtents * 2;
    return o;
  }
  harness::Harness h{0.02f};
  SceneObject* wall = nullptr;
  SceneObject& walker = h.engine().createObject("Walker");
  NavAgent& agent = walker.add<NavAgent>();
};

}  // namespace

TEST_F(AgentsOnAMesh, WalkRoundTheWallNeverInsideItAndArrive) {
  agent.setDestination({0, 0, 5});
  ASSERT_TRUE(agent.path().complete);
  EXPECT_GT(agent.remainingDistance(), 10.5f);
  for (int i = 0; i < 300 && agent.remainingDistance() > 0; ++i) {
    h.frames(1);
    ASSERT_FALSE(kWall.contains(walker.transform.position() + Vec3{0, 0.5f, 0})) << "frame " << i;
  }
  EXPECT_LT(distance(walker.transform.position(), {0, 0, 5}), 0.2f);
  EXPECT_NEAR(agent.remainingDistance(), 0, 1e-4f);
}

TEST_F(AgentsOnAMesh, FindANewWayWhenTheWorldChanges) {
  agent.setDestination({0, 0, 5});
  const float roundTheWall = agent.remainingDistance();
  h.engine().destroy(*wall);
  h.frames(1);
  EXPECT_NEAR(agent.remainingDistance(), 10 - 4 * 0.02f, 0.2f);  // straight through now
  EXPECT_LT(agent.remainingDistance(), roundTheWall);
}
