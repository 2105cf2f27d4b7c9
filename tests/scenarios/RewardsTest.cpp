// Rewarded videos pay what their buttons say once watched to the end: health in a commando level
// (through "ForhealthFunc", which the level's clock turns into full health) and coins in the two
// gun stores.
#include <gtest/gtest.h>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/PlayerController.h"
#include "scenarios/ScenarioHarness.h"

namespace {

constexpr int kAdsLoaded = 150;  // frames until the ad networks have their videos

std::string label(scenario::ScenarioHarness& game, const std::string& button) {
  for (engine::SceneObject* o : game.engine().allObjects())
    if (o->name == button && o->get<engine::Button>() && o->activeInHierarchy())
      return o->findChild("Label")->get<engine::Text>()->text;
  return "no button " + button;
}

TEST(Rewards, TheMissionsVideoRestoresTheHealthItPromises) {
  scenario::ScenarioHarness game;
  game.frames(kAdsLoaded);
  ASSERT_EQ(game.run(R"(
set ShowcutScene 1
set Level 0
set Mode 1
load Smokefactory
wait 1
call "FPS Player" PlayerController.applyDamage 60
)"),
            0)
      << game.errors();
  EXPECT_EQ(label(game, "ShowRewardedVideo"), "+HEALTH");
  ASSERT_EQ(game.run(R"(
tap ShowRewardedVideo
frames 1
expect int ForhealthFunc 0
expect shown GameController GameController.WatchVideoButton
wait 3.5
expect int ForhealthFunc 0
expect hidden GameController GameController.WatchVideoButton
)"),
            0)
      << game.errors();
  // Full health on the frame the video ended; the enemies have had a moment since.
  EXPECT_GT(game.engine().find("FPS Player")->get<kit::PlayerController>()->hitPoints, 80);
}

TEST(Rewards, TheStoresVideosPayTheCoinsTheirButtonsName) {
  struct Case {
    const char* scene;
    const char* label;
  };
  for (Case c : {Case{"GunStore", "+500 COINS"}, Case{"CharacterSelection", "FREE COINS"}}) {
    SCOPED_TRACE(c.scene);
    scenario::ScenarioHarness game;
    game.frames(kAdsLoaded);
    EXPECT_EQ(game.run(std::string("set GameCurrency 1000\nload ") + c.scene + R"(
frames 1
tap ShowRewardedVideo
frames 1
expect int GameCurrency 1000
wait 3.5
expect int GameCurrency 1500
)"),
              0)
        << game.errors();
    EXPECT_TRUE(label(game, "ShowRewardedVideo").ends_with(c.label)) << label(game, "ShowRewardedVideo");  // after its icon
  }
}

}  // namespace
