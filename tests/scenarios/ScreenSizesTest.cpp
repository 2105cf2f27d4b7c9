// A commando level on a phone and on a wide monitor: the HUD is laid out for 1280x720 and scaled to
// the screen, and the crosshair still stands on the screen where the gun points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/kit/CrosshairPlacer.h"
#include "platform/kit/PlayerController.h"
#include "scenarios/ScenarioHarness.h"

TEST(ScreenSizes, TheCrosshairStandsWhereTheGunPointsOnAnyScreen) {
  for (auto [w, h] : {std::pair{800, 480}, std::pair{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    scenario::ScenarioHarness game;
    engine::UiScreen::of(game.engine()).setSize(w, h);
    ASSERT_EQ(game.run("set ShowcutScene 1\nset Level 0\nset Mode 1\nset SelectedGunIndex 15\nload Smokefactory\n"
                       "wait 1\n"),
              0)
        << game.errors();
    // The gun points off the middle of the view, so the crosshair is away from the screen's centre.
    auto* gun = game.engine().find("Weapon Pivot V Bob")->child(15)->get<game::WeaponBehavior>();
    gun->gunAnglesTarget = {-2, 3, 0};
    ASSERT_EQ(game.run("wait 1\n"), 0) << game.errors();
    auto* placer = game.engine().findFirst<kit::CrosshairPlacer>();
    auto* player = game.engine().findFirst<kit::PlayerController>();
    ASSERT_TRUE(placer && player);
    kit::AimLine line = player->lookLine();
    auto want = engine::Camera::main(game.engine())
                    ->worldToScreen(line.origin + line.direction * placer->distance,
                                    {static_cast<float>(w), static_cast<float>(h)});
    ASSERT_TRUE(want);
    engine::Vec2 at = placer->get<engine::RectTransform>()->screenRect().center();
    ASSERT_GT(std::abs(want->x - static_cast<float>(w) * 0.5f), 10);
    EXPECT_NEAR(at.x, want->x, 1);
    EXPECT_NEAR(at.y, want->y, 1);
    // The HUD fits: the pause button lies on the screen in its corner, whole.
    engine::ScreenRect pause = game.engine().find("PauseGame")->get<engine::RectTransform>()->screenRect();
    EXPECT_GE(pause.x, 0);
    EXPECT_LE(pause.y + pause.height, static_cast<float>(h));
  }
}
