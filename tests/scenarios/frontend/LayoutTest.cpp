// The menus as a finger meets them: every button a screen shows can be pressed at its centre,
// nothing else lying over it, and lies on the screen.
#include <gtest/gtest.h>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiScreen.h"
#include "scenarios/frontend/FrontendGame.h"

using namespace frontendtest;

TEST(FrontendLayout, EveryShownButtonIsReachableAtItsCentre) {
  for (const char* scene : {"MainMenu", "ModeSelection", "LevelSelection", "GunStore", "GunSelection",
                            "CharacterSelection", "CharacterSelect"}) {
    FrontendGame game;
    game.settings().setInt("Mode", 1);
    game.open(scene);
    game.frames(30);  // the carousel settles
    auto& ui = engine::UiScreen::of(game.engine());
    int checked = 0;
    ui.forEachInDrawOrder([&](engine::SceneObject& o, const engine::UiFrame& frame) {
      auto* button = o.get<engine::Button>();
      if (!button || !button->interactable || !frame.placed) return;
      engine::ScreenRect r = frame.onScreen();
      engine::Vec2 c = r.center();
      EXPECT_TRUE(c.x > 0 && c.x < ui.width() && c.y > 0 && c.y < ui.height()) << scene << ": " << o.name;
      engine::SceneObject* hit = ui.hitTest(c);
      while (hit && !hit->get<engine::Button>()) hit = hit->parent();
      if (hit && hit->parent() == &o && hit->name == "Lock") return;  // a locked level keeps its presses
      EXPECT_EQ(hit, &o) << scene << ": " << o.name << " is covered by " << (hit ? hit->name : "nothing");
      ++checked;
    });
    EXPECT_GT(checked, 3) << scene;
  }
}
