// The mini map's picture on a small made-up map: a building drawn where it stands, a solid far past
// the picture's edge and an oversized picture kept within bounds, a dot past the shown square on its
// edge.
#include <gtest/gtest.h>

#include "game/Registration.h"
#include "game/commando/MiniMap.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/Harness.h"

namespace {

using engine::Vec3;

struct SmallMap : ::testing::Test {
  harness::Harness h;
  SmallMap() {
    game::registerAll(h.engine().registry());
    engine::addPhysics(h.engine());
  }
  void solid(Vec3 at, Vec3 size) {
    engine::SceneObject& o = h.engine().createObject("Solid");
    o.transform.setPosition(at);
    o.add<engine::BoxCollider>().size = size;
  }
  game::MiniMap& map(float worldSize, int pictureSize) {
    engine::SceneObject& o = h.engine().createObject("MiniMap");
    o.add<engine::RectTransform>().sizeDelta = {100, 100};
    o.add<engine::Image>();
    auto& m = o.add<game::MiniMap>();
    m.worldSize = worldSize;
    m.viewSize = 0;
    m.pictureSize = pictureSize;
    return m;
  }
  static int tone(const game::MiniMap& m, Vec3 at) {
    const engine::Texture& t = *m.picture();
    engine::Vec2 uv = m.pictureUv(at);
    auto x = static_cast<std::size_t>(uv.x * static_cast<float>(t.width));
    auto y = static_cast<std::size_t>(uv.y * static_cast<float>(t.height));
    const std::uint8_t* p = &t.levels[0][(y * static_cast<std::size_t>(t.width) + x) * 4];
    return p[0] + p[1] + p[2];
  }
};

TEST_F(SmallMap, BuildingsShowWhereTheyStandAndSolidsFarOffTheMapChangeNothing) {
  solid({10, 5, 10}, {8, 10, 8});
  solid({1e8f, 5, -1e8f}, {50, 10, 50});  // far past the picture's corner
  game::MiniMap& m = map(60, 1 << 20);    // more pixels than any picture may have
  h.frames(1);
  ASSERT_NE(m.picture(), nullptr);
  EXPECT_EQ(m.picture()->width, game::MiniMap::kLargestPicture);
  EXPECT_GT(tone(m, {10, 0, 10}), tone(m, {-10, 0, -10}) + 200);  // a roof on the asphalt
  EXPECT_EQ(tone(m, {28, 0, -28}), tone(m, {-10, 0, -10}));         // the far solid's corner: nothing
}

TEST_F(SmallMap, ADotPastTheShownSquareSitsOnItsEdge) {
  game::MiniMap& m = map(60, 64);
  engine::SceneObject& enemy = h.engine().createObject("Enemy");
  enemy.add<game::MiniMapMarker>();
  enemy.transform.setPosition({500, 0, 0});
  h.frames(1);
  engine::SceneObject* dot = m.object().findChild("Dot 0");
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(dot->activeSelf());
  engine::Vec2 at = dot->get<engine::RectTransform>()->anchoredPosition;
  EXPECT_FLOAT_EQ(at.x, 50);  // the right edge of a 100-pixel square
  EXPECT_FLOAT_EQ(at.y, 0);
}

}  // namespace
