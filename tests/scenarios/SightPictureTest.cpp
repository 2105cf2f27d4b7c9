// Aiming down the sights brings the sights to the eye: for every gun that aims along sights, once it
// is up, its rear and front sight points both stand on the middle of the screen, whatever its shape,
// the arms are out of the view and the crosshair is down; lowered, they come back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/kit/Crosshair.h"
#include "platform/kit/WeaponInventory.h"
#include "scenarios/ScenarioHarness.h"

TEST(SightPicture, BothSightPointsOfEveryAimedGunMeetTheMiddleOfAnyScreen) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run("set ShowcutScene 1\nset Level 0\nset Mode 1\nload Smokefactory\nwait 1\n"), 0) << game.errors();
  // Nobody shoots back: a hit would shake the view off the sight line.
  game.engine().find("Level0")->setActive(false);
  auto* inventory = game.engine().findFirst<kit::WeaponInventory>();
  auto* crosshair = game.engine().findFirst<kit::Crosshair>();
  ASSERT_TRUE(inventory && crosshair);
  int checked = 0;
  for (int slot = 0; slot < inventory->slotCount(); ++slot) {
    engine::SceneObject* gunObject = inventory->weapon(slot);
    auto* gun = gunObject ? gunObject->get<game::WeaponBehavior>() : nullptr;
    if (!gun) continue;
    SCOPED_TRACE(gunObject->name);
    // Taken in hand, the gun takes its stats from the gun table.
    inventory->pickUp(slot);
    ASSERT_EQ(game.run("wait 1\n"), 0) << game.errors();
    if (!gun->canZoom || gun->zoomIsBlock) continue;
    engine::SceneObject* rear = gunObject->findChild("Mesh")->findChild("Rear Sight");
    engine::SceneObject* front = gunObject->findChild("Mesh")->findChild("Front Sight");
    ASSERT_TRUE(rear && front) << "the model's sight points";
    // "hold" lets go after its last frame: the world is still as the last aimed frame left it.
    ASSERT_EQ(game.run("hold aim 1.5\n"), 0) << game.errors();
    auto* arms = gunObject->findChild("Mesh")->findChild("Arms")->get<engine::MeshRenderer>();
    EXPECT_FALSE(arms->enabled());
    EXPECT_FALSE(crosshair->enabled());
    const engine::Camera* camera = engine::Camera::main(game.engine());
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 480}, std::pair{2400, 1080}}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      engine::Vec2 size{static_cast<float>(w), static_cast<float>(h)};
      for (engine::SceneObject* point : {rear, front}) {
        auto at = camera->worldToScreen(point->transform.position(), size);
        ASSERT_TRUE(at) << point->name << " behind the eye";
        EXPECT_NEAR(at->x, size.x / 2, 3) << point->name;
        EXPECT_NEAR(at->y, size.y / 2, 3) << point->name;
      }
    }
    ASSERT_EQ(game.run("wait 0.5\n"), 0) << game.errors();
    EXPECT_TRUE(arms->enabled());
    EXPECT_TRUE(crosshair->enabled() || !gun->showAimingCrosshair);
    ++checked;
  }
  EXPECT_GE(checked, 10);
}
