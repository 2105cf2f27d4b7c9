// The menus as a finger meets them: every button a screen shows lies on the screen, can be pressed
// at its centre and overlaps no other button.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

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
    std::vector<std::pair<engine::SceneObject*, engine::ScreenRect>> placed;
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
      placed.emplace_back(&o, r);
    });
    EXPECT_GT(placed.size(), 3u) << scene;
    // Buttons side by side never overlap, so a finger near an edge can't press the neighbour.
    for (std::size_t i = 0; i < placed.size(); ++i)
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        auto [a, ra] = placed[i];
        auto [b, rb] = placed[j];
        if (a->parent() == b || b->parent() == a) continue;
        bool overlap = ra.x < rb.x + rb.width && rb.x < ra.x + ra.width && ra.y < rb.y + rb.height &&
                       rb.y < ra.y + ra.height;
        EXPECT_FALSE(overlap) << scene << ": " << a->name << " overlaps " << b->name;
      }
  }
}
