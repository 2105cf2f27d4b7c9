// Cover spots of a small yard: beside a wall a standing body hides behind, a crate that hides only a
// crouching one, and none by a kerb too low for either; a region found afresh when its solid goes;
// the service in step with the scene's mesh.
#include <gtest/gtest.h>

#include "platform/engine/nav/CoverSpots.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "support/Harness.h"

using namespace engine;

namespace {

Solid box(Vec3 center, Vec3 size) {
  Solid s;
  s.shape.halfExtents = size * 0.5f;
  s.position = center;
  return s;
}

const Solid kGround = box({0, -0.5f, 0}, {40, 1, 40});
const Solid kWall = box({-8, 1.25f, 0}, {6, 2.5f, 0.6f});    // hides a standing body
const Solid kCrate = box({8, 0.65f, 0}, {2, 1.3f, 2});       // hides a crouching one
const Solid kKerb = box({0, 0.25f, 10}, {6, 0.5f, 0.5f});    // hides nobody

std::vector<CoverSpot> near(const CoverSpots& spots, Vec3 p, float radius) {
  std::vector<CoverSpot> out;
  spots.near(p, radius, out);
  return out;
}

}  // namespace

TEST(CoverSpots, StandBesideSolidsTallEnoughFacingThem) {
  const Solid solids[] = {kGround, kWall, kCrate, kKerb};
  auto mesh = NavMesh::build(solids);
  ASSERT_TRUE(mesh);
  CoverSpots spots;
  spots.build(solids, *mesh);

  auto wall = near(spots, kWall.position, 4.5f);
  ASSERT_FALSE(wall.empty());
  int northSide = 0;
  for (const CoverSpot& s : wall) {
    EXPECT_TRUE(s.standing);
    EXPECT_NEAR(s.position.y, 0, 0.2f);
    EXPECT_FALSE(kWall.contains(s.position + Vec3{0, 0.5f, 0}));
    // Facing the wall: a step along the facing goes into it.
    EXPECT_TRUE(kWall.contains(s.position + s.facing * 1.0f + Vec3{0, 0.5f, 0}));
    if (s.position.z > 0) ++northSide;
  }
  EXPECT_GE(northSide, 3);  // along the 6 m side, every 1.3 m or so

  auto crate = near(spots, kCrate.position, 2.5f);
  ASSERT_FALSE(crate.empty());
  for (const CoverSpot& s : crate) EXPECT_FALSE(s.standing);
  EXPECT_TRUE(near(spots, kKerb.position, 2).empty());
}

TEST(CoverSpots, ARegionFoundAfreshDropsTheSpotsOfAGoneSolidAndKeepsTheRest) {
  const Solid before[] = {kGround, kWall, kCrate};
  auto mesh = NavMesh::build(before);
  CoverSpots spots;
  spots.build(before, *mesh);
  std::size_t crateSpots = near(spots, kCrate.position, 2.5f).size(), all = spots.size();
  ASSERT_GT(crateSpots, 0u);

  const Solid after[] = {kGround, kWall};
  auto remade = NavMesh::build(after);
  spots.rebuild(after, *remade, NavBounds{{5, -1, -3}, {11, 3, 3}});
  EXPECT_TRUE(near(spots, kCrate.position, 2.5f).empty());
  EXPECT_EQ(spots.size(), all - crateSpots);
  EXPECT_FALSE(near(spots, kWall.position, 4.5f).empty());
}

TEST(CoverSpots, TheServiceFollowsTheSceneAsItsMeshIsMadeAgain) {
  harness::Harness h;
  addPhysics(h.engine());
  addNavigation(h.engine());
  Cover& cover = addCover(h.engine());
  auto solid = [&](const char* name, const Solid& s) -> SceneObject& {
    SceneObject& o = h.engine().createObject(name);
    o.transform.setPosition(s.position);
    o.add<BoxCollider>().size = s.shape.halfExtents * 2;
    return o;
  };
  solid("Ground", kGround);
  solid("Wall", kWall);
  SceneObject& crate = solid("Crate", kCrate);
  h.frames(1);
  EXPECT_FALSE(near(cover.spots(), kCrate.position, 2.5f).empty());
  crate.setActive(false);
  // The navigation makes the crate's tiles again over the next frames; the spots follow.
  h.frames(30);
  EXPECT_TRUE(near(cover.spots(), kCrate.position, 2.5f).empty());
  EXPECT_FALSE(near(cover.spots(), kWall.position, 4.5f).empty());
}
