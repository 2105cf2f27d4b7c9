// The navigation mesh of a small yard: paths round a wall, a roof reached only by its ramp, rays
// along the ground, and agents that walk those paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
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
  EXPECT_LT(path.length(), 16.5f);
  for (Vec3 p : along(path)) ASSERT_FALSE(kWall.contains(p)) << p.x << " " << p.z;

  // A ray along the ground meets the wall's foot, kept an agent's radius away (give or take the
  // radius rounded up to cells and the outline's simplification, 1.3 cells: 0.6 m).
  auto ray = mesh->raycast(from, to);
  ASSERT_TRUE(ray);
  EXPECT_TRUE(ray->blocked);
  EXPECT_NEAR(ray->point.z, -0.5f - mesh->settings().agentRadius, 0.6f);
  EXPECT_LT(ray->point.z, -0.5f - mesh->settings().agentRadius + 0.1f);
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
 public:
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

// A walker on its way down an open yard, slowly enough to be still on it seconds later, and a crate
// that comes to lie across the way.
class ACrateOnTheWay : public AgentsOnAMesh {
 public:
  ACrateOnTheWay() {
    h.engine().destroy(*wall);
    walker.transform.setPosition({0, 0, -10});
    agent.speed = 0.5f;
    h.frames(1);
    agent.setDestination(kGoal);
  }
  static constexpr Vec3 kGoal{0, 0, 10};
  const Solid kCrate = box({0, 1, 0}, {6, 2, 1});
  bool roundTheCrate() const {
    const NavPath& p = agent.path();
    if (!p.complete || p.length() < distance(walker.transform.position(), kGoal) + 0.5f) return false;
    for (Vec3 at : along(p))
      if (kCrate.contains(at)) return false;
    return true;
  }
  bool straight() const {
    return agent.path().complete && std::abs(agent.remainingDistance() - distance(walker.transform.position(), kGoal)) < 0.05f;
  }
  // Frames until the walker's way is as asked, two seconds at most.
  int framesUntil(bool (ACrateOnTheWay::*way)() const) {
    for (int i = 0; i <= 100; ++i) {
      if ((this->*way)()) return i;
      h.frames(1);
    }
    return -1;
  }
};

}  // namespace

TEST_F(ACrateOnTheWay, IsWalkedRoundWithinTwoSecondsAndTheGapWalkedThroughOnceItGoes) {
  ASSERT_TRUE(straight());
  std::vector<NavBounds> told;
  h.engine().service<Navigation>()->onTileChanged([&](const NavBounds& b) { told.push_back(b); });
  // Another walker, far off: the crate's tiles are nowhere near its way, which it keeps.
  SceneObject& other = h.engine().createObject("Other");
  other.transform.setPosition({15, 0, -15});
  auto& far = other.add<NavAgent>();
  far.speed = 0.5f;
  far.setDestination({15, 0, -10});
  h.frames(1);
  const Vec3 farStart = far.path().corners.front();

  SceneObject& crate = solid("Crate", kCrate);
  const int round = framesUntil(&ACrateOnTheWay::roundTheCrate);
  EXPECT_GE(round, 1);
  EXPECT_LE(round, 100);
  ASSERT_FALSE(told.empty());
  const NavBounds crateBox = boundsOf(kCrate);
  EXPECT_TRUE(std::all_of(told.begin(), told.end(), [&](const NavBounds& b) {
    return b.meetsFromAbove({crateBox.min - Vec3{3, 0, 3}, crateBox.max + Vec3{3, 0, 3}});
  }));
  EXPECT_EQ(distance(far.path().corners.front(), farStart), 0.0f);

  h.engine().destroy(crate);
  const int through = framesUntil(&ACrateOnTheWay::straight);
  EXPECT_GE(through, 1);
  EXPECT_LE(through, 100);
}

// However the crate stops being a resting solid of the mesh's layers, the way opens again.
TEST_F(ACrateOnTheWay, OpensWhenTheCrateStopsCountingAnyWay) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& crate, ACrateOnTheWay& t)> change;
  };
  const Case cases[] = {
      {"its collider disabled", [](SceneObject& c, auto&) { c.get<BoxCollider>()->setEnabled(false); }},
      {"hidden", [](SceneObject& c, auto&) { c.setActive(false); }},
      {"moved off the way", [](SceneObject& c, auto&) { c.transform.setPosition({-15, 1, 15}); }},
      {"moved to a layer the mesh leaves out",
       [](SceneObject& c, ACrateOnTheWay& t) {
         t.h.engine().service<Navigation>()->solidLayers.bits = ~(1u << 5);
         c.layer = 5;
         c.get<BoxCollider>()->refresh();
       }},
      {"given a rigid body", [](SceneObject& c, auto&) { c.add<Rigidbody>().isKinematic = true; }},
      {"carried by a walker", [](SceneObject& c, ACrateOnTheWay& t) {
         SceneObject& porter = t.h.engine().createObject("Porter");
         porter.add<NavAgent>();
         c.transform.setParent(&porter);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& crate = solid("Crate", kCrate);
    ASSERT_GE(framesUntil(&ACrateOnTheWay::roundTheCrate), 0);
    c.change(crate, *this);
    const int through = framesUntil(&ACrateOnTheWay::straight);
    EXPECT_GE(through, 1);
    EXPECT_LE(through, 100);
    h.engine().destroy(crate);
    h.frames(1);
    h.engine().service<Navigation>()->solidLayers.bits = ~0u;
  }
}
