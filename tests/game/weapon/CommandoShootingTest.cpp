// A commando level won by shooting, on the shipped map: scripts aim at each enemy of level 0 on
// "Smokefactory" and shoot it until it falls; the success screen then shows, each kill having paid
// 500 and the win 300.
#include <gtest/gtest.h>

#include "platform/kit/NpcHealth.h"
#include "scenarios/ScenarioHarness.h"

namespace {

engine::SceneObject* child(engine::Engine& e, const std::string& parent, const std::string& name) {
  for (engine::SceneObject* o : e.allObjects())
    if (o->name == parent) return o->findChild(name);
  return nullptr;
}

}  // namespace

TEST(CommandoShooting, TheFirstLevelIsWonByShootingItsFiveEnemies) {
  scenario::ScenarioHarness m;
  ASSERT_EQ(m.run(R"(
set Level 0
set Mode 1
set SelectedGunIndex 15
set GameCurrency 1000
set ShowcutScene 1
load Smokefactory
wait 2.5
)"),
            0)
      << m.errors();
  // The waves that come after every second kill bring more of the same names, so the level's own
  // enemies are named by their group.
  for (int i = 0; i < 5; ++i) {
    std::string name = "Enemy " + std::to_string(i);
    engine::SceneObject* enemy = child(m.engine(), "Level0", name);
    ASSERT_NE(enemy, nullptr) << name;
    auto* health = enemy->get<kit::NpcHealth>();
    // Single shots, each aimed afresh: the kick climbs the view during a burst.
    for (int shot = 0; shot < 12 && !health->dead; ++shot)
      ASSERT_EQ(m.run("aim \"Level0/" + name + "/Chest\"\nhold fire 0.05\n"), 0) << m.errors();
    EXPECT_TRUE(health->dead) << name;
    if (i == 4) break;
    // A reload waits for the last shot to be fireRate old; a health reward keeps the player up under
    // the fire of the enemies still standing.
    ASSERT_EQ(m.run("wait 0.2\npress reload\nwait 1.9\nset ForhealthFunc 1\n"), 0) << m.errors();
  }
  EXPECT_EQ(m.run(R"(
wait 4
expect shown GameController GameController.SuccessScreen
expect int GameCurrency 3800
)"),
            0)
      << m.errors();
}
