// The gun store's drag-to-turn gun, played by a script on the shipped scene.
#include <gtest/gtest.h>

#include "scenarios/ScenarioHarness.h"

// Dragging hides the panel and moves the rack, and letting go must leave the rack at one fixed
// position.
TEST(GunScreens, ADragAcrossTheStoreEndsWithTheGunOnShowAtItsReleasePose) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run("load GunStore\nwait frames 2\n"), 0) << game.errors();
  engine::SceneObject* rack = game.engine().find("GunRack");
  const engine::Vec3 before = rack->transform.position();
  ASSERT_EQ(game.run(R"(
swipe 0.45 0.5 0.6 0.5 0.5
wait frames 2
expect hidden GunDragArea dragCode.Panel
)"),
            0)
      << game.errors();
  // Proves the rack really travelled, so the position check below cannot pass on a rack that began
  // there.
  EXPECT_GT(engine::distance(before, rack->transform.position()), 1.0f);
  EXPECT_LT(engine::distance(rack->transform.position(), {0.15f, 0.09f, 1.09f}), 1e-3f);
}
