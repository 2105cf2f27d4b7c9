// Ray, sphere and line casts: masks, trigger volumes, the nearest of several, misses, and colliders
// that moved, grew or changed scene.
#include "PhysicsFixture.h"
#include "platform/engine/EngineTypes.h"

using namespace engine;
using physics_test::expectNear;
using physics_test::kAll;

namespace {

constexpr LayerMask only(int layer) { return LayerMask{1u << layer}; }

// Down the +z axis from the origin: a trigger volume, a character, a wall, and a water surface.
class Casts : public physics_test::PhysicsFixture {
 protected:
  void SetUp() override {
    box("Zone", {0, 0, 3}, {2, 2, 1}).isTrigger = true;
    sphere("Target", {0, 0, 6}, 0.5f, 13);
    box("Wall", {0, 0, 10}, {4, 4, 1});
    box("Water", {0, 0, 20}, {4, 4, 1}, 18);
  }
};

}  // namespace

TEST_F(Casts, FindTheNearestColliderOnTheMasksLayers) {
  enum class Kind { Ray, Sphere, Line };
  struct Case {
    const char* what;
    Kind kind;
    Vec3 origin;
    Vec3 toward;  // direction, or the end of a line
    float radius, distance;
    LayerMask mask;
    const char* struck;  // "" for a miss
    float expectedDistance;
    Vec3 point;
  };
  const Vec3 ahead{0, 0, 1};
  const LayerMask liquid{~0u & ~(1u << 18)};
  const Case cases[] = {
      {"a trigger volume is the nearest", Kind::Ray, {}, ahead, 0, 100, kAll, "Zone", 2.5f, {0, 0, 2.5f}},
      {"characters only", Kind::Ray, {}, ahead, 0, 100, only(13), "Target", 5.5f, {0, 0, 5.5f}},
      {"water only", Kind::Ray, {}, ahead, 0, 100, only(18), "Water", 19.5f, {0, 0, 19.5f}},
      {"the liquid mask passes the water", Kind::Ray, {0, 0, 15}, ahead, 0, 100, liquid, "", 0, {}},
      {"started inside the wall", Kind::Ray, {0, 0, 10}, ahead, 0, 100, kAll, "Water", 9.5f, {0, 0, 19.5f}},
      {"not far enough", Kind::Ray, {}, ahead, 0, 2.4f, kAll, "", 0, {}},
      {"off to the side", Kind::Ray, {}, {0, 1, 0}, 0, 100, kAll, "", 0, {}},
      {"no layer in the mask", Kind::Ray, {}, ahead, 0, 100, LayerMask{}, "", 0, {}},
      {"breakables only", Kind::Ray, {}, ahead, 0, 100, only(1), "", 0, {}},
      {"an unnormalised direction", Kind::Ray, {}, {0, 0, 7}, 0, 100, only(13), "Target", 5.5f, {0, 0, 5.5f}},
      {"no direction", Kind::Ray, {}, {}, 0, 100, kAll, "", 0, {}},
      {"an endless ray", Kind::Ray, {}, ahead, 0, INFINITY, only(18), "Water", 19.5f, {0, 0, 19.5f}},
      // The ray along x = 0.9 passes the target; a ball of radius 0.5 grazes it at (0.45, 0, 5.78).
      {"a ray past the target", Kind::Ray, {0.9f, 0, 0}, ahead, 0, 100, only(13), "", 0, {}},
      {"a sphere past the target",
       Kind::Sphere,
       {0.9f, 0, 0},
       ahead,
       0.5f,
       100,
       only(13),
       "Target",
       5.5641f,
       {0.45f, 0, 5.7821f}},
      {"a sphere too short", Kind::Sphere, {0.9f, 0, 0}, ahead, 0.5f, 5, only(13), "", 0, {}},
      {"a sphere of no size is a ray",
       Kind::Sphere,
       {},
       ahead,
       0,
       100,
       only(13),
       "Target",
       5.5f,
       {0, 0, 5.5f}},
      {"a line into the zone", Kind::Line, {}, {0, 0, 4}, 0, 0, kAll, "Zone", 2.5f, {0, 0, 2.5f}},
      {"a line short of it", Kind::Line, {}, {0, 0, 2}, 0, 0, kAll, "", 0, {}},
      {"a line back from the wall", Kind::Line, {0, 0, 9}, {}, 0, 0, only(13), "Target", 2.5f, {0, 0, 6.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<RaycastHit> hit;
    switch (c.kind) {
      case Kind::Ray:
        hit = physics.raycast(c.origin, c.toward, c.distance, c.mask);
        break;
      case Kind::Sphere:
        hit = physics.sphereCast(c.origin, c.radius, c.toward, c.distance, c.mask);
        break;
      case Kind::Line:
        hit = physics.linecast(c.origin, c.toward, c.mask);
        break;
    }
    ASSERT_EQ(hit ? hit->collider->object().name : "", c.struck);
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-3f);
    expectNear(hit->point, c.point);
    EXPECT_EQ(hit->isTrigger, c.struck == std::string("Zone"));
    EXPECT_EQ(hit->transform, &hit->collider->transform());
    EXPECT_EQ(hit->rigidbody, nullptr);
  }
}

// A ray passes over only the boxes it starts in: a turned box's corner region of its world box is
// outside it, and a ray from there still strikes it.
TEST_F(Casts, PassOverOnlyTheBoxesTheyStartIn) {
  BoxCollider& turned = box("Turned", {30, 0, 0}, {2, 2, 2});
  turned.transform().setEulerAngles({0, 45, 0});
  box("Beyond", {30, 0, 5}, {2, 2, 1});
  // Inside the turned box's world box (|x - 30| and |z| up to 1.41) but off its corner.
  auto fromCorner = physics.raycast({31.2f, 0, -1.2f}, {-1, 0, 1}, 100, kAll);
  ASSERT_TRUE(fromCorner);
  EXPECT_EQ(fromCorner->collider->object().name, "Turned");
  auto fromWithin = physics.raycast({30, 0, 0}, {0, 0, 1}, 100, kAll);
  ASSERT_TRUE(fromWithin);
  EXPECT_EQ(fromWithin->collider->object().name, "Beyond");
  EXPECT_NEAR(fromWithin->distance, 4.5f, 1e-3f);
}

TEST_F(Casts, ReportTheSurfaceNormal) {
  auto front = physics.raycast({0, 0, 8}, {0, 0, 1}, 100, kAll);
  ASSERT_TRUE(front);
  expectNear(front->normal, {0, 0, -1});
  auto fromAbove = physics.raycast({0, 10, 6}, {0, -1, 0}, 100, only(13));
  ASSERT_TRUE(fromAbove);
  expectNear(fromAbove->normal, {0, 1, 0});
  expectNear(fromAbove->point, {0, 0.5f, 6});
}

TEST_F(Casts, NameTheBodyAndItsTransformForAColliderMovingWithIt) {
  SceneObject& crate = object("Crate", {5, 0, 0});
  auto& body = crate.add<Rigidbody>();
  body.useGravity = false;
  SceneObject& lid = object("Lid", {5, 0, 0}, 0, &crate);
  lid.add<BoxCollider>();

  auto hit = physics.raycast({0, 0, 0}, {1, 0, 0}, 100, kAll);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &lid);
  EXPECT_EQ(hit->rigidbody, &body);
  EXPECT_EQ(hit->transform, &crate.transform);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST_F(Casts, SeeCollidersWhereTheyAreNow) {
  SceneObject& wall = *h.engine().find("Wall");
  wall.transform.setPosition({0, 0, 30});  // behind the water now, and no step has run
  EXPECT_EQ(struckAlongZ({0, 0, 8}), "Water");
  EXPECT_EQ(struckAlongZ({0, 0, 25}), "Wall");

  // Through a parent that moves, and a scale that grows the box to 8 wide.
  SceneObject& holder = object("Holder", {});
  wall.transform.setParent(&holder);
  holder.transform.setPosition({0, 0, -20});  // the wall now stands at z = 10 again
  h.frames(1);
  EXPECT_EQ(struckAlongZ({3, 0, 8}), "");
  holder.transform.setLocalScale({2, 1, 1});
  EXPECT_EQ(struckAlongZ({3, 0, 8}), "Wall");

  // Switched off and on again.
  wall.get<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(struckAlongZ({0, 0, 8}), "Water");
  wall.get<BoxCollider>()->setEnabled(true);
  EXPECT_EQ(struckAlongZ({0, 0, 8}), "Wall");
  wall.setActive(false);
  EXPECT_EQ(struckAlongZ({0, 0, 8}), "Water");
}

TEST_F(Casts, ReadAChangedLayerOnceRefreshedOrMoved) {
  SceneObject& target = *h.engine().find("Target");
  ASSERT_EQ(struckAlongZ({}, only(13)), "Target");
  target.layer = 1;
  EXPECT_EQ(struckAlongZ({}, only(13)), "Target");  // resting and not refreshed: still as read
  target.get<Collider>()->refresh();
  EXPECT_EQ(struckAlongZ({}, only(13)), "");
  EXPECT_EQ(struckAlongZ({}, only(1)), "Target");
  target.layer = 13;
  target.transform.setPosition(target.transform.position());
  h.frames(1);
  EXPECT_EQ(struckAlongZ({}, only(1)), "");
  EXPECT_EQ(struckAlongZ({}, only(13)), "Target");
}

TEST_F(Casts, MeetOnlyTheRunningScenesCollidersAndTheSurvivors) {
  SceneObject& kept = *h.engine().find("Water");
  kept.dontDestroyOnLoad();
  h.engine().newScene("Next");
  EXPECT_EQ(struckAlongZ({}), "Water");
  sphere("Newcomer", {0, 0, 5}, 1);
  EXPECT_EQ(struckAlongZ({}), "Newcomer");
}

TEST_F(Casts, HitCopiesOfATemplateWhereTheCopiesStand) {
  registerEngine(h.engine().registry());
  SceneObject& crate = h.engine().scene().createTemplate("Crate");
  crate.add<BoxCollider>().size = {1, 1, 1};
  crate.add<Rigidbody>().isKinematic = true;
  SceneObject& copy = h.engine().instantiate(crate, Vec3{0, 0, 1}, Quat::identity());
  auto hit = physics.raycast({}, {0, 0, 1}, 100, kAll);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &copy);
  EXPECT_EQ(hit->rigidbody, copy.get<Rigidbody>());
  EXPECT_NEAR(hit->distance, 0.5f, 1e-3f);
}

TEST_F(Casts, FindCapsulesAlongTheirDirectionAndScale) {
  struct Case {
    int direction;
    Vec3 scale;
    Vec3 reach;  // how far the capsule stands out from its centre along x, y and z
  };
  const Case cases[] = {
      {0, {1, 1, 1}, {1.5f, 0.5f, 0.5f}},
      {1, {1, 1, 1}, {0.5f, 1.5f, 0.5f}},
      {2, {1, 1, 1}, {0.5f, 0.5f, 1.5f}},
      {7, {1, 1, 1}, {0.5f, 0.5f, 1.5f}},   // past the last axis: the last axis
      {-1, {1, 1, 1}, {1.5f, 0.5f, 0.5f}},  // before the first: the first
      {1, {1, 2, 1}, {0.5f, 3, 0.5f}},      // stretched along its axis
      {1, {3, 1, 1}, {1.5f, 1.5f, 1.5f}},   // a wider radius, and no straight part left
  };
  SceneObject& o = object("Pill", {0, 0, -50});
  auto& pill = o.add<CapsuleCollider>();
  pill.height = 3;
  const Vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const Vec3 centre{0, 0, -50};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    pill.direction = c.direction;
    o.transform.setLocalScale(c.scale);
    const float reach[] = {c.reach.x, c.reach.y, c.reach.z};
    for (int a = 0; a < 3; ++a) {
      auto hit = physics.raycast(centre + axes[a] * 10, axes[a] * -1, 20, kAll);
      ASSERT_TRUE(hit);
      // Bullet meets a long capsule up to about a centimetre early.
      EXPECT_NEAR(hit->distance, 10 - reach[a], 1e-2f) << "axis " << a;
    }
  }
}
