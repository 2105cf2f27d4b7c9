// The level screen: markers from the stored progress of the chosen episode, the completion
// percentage, and picking a level with its two sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "game/frontend/LevelSelectionScript.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "scenarios/frontend/FrontendGame.h"

using namespace frontendtest;

namespace {

// A level button's look: "next", "done", "lock" for each marker shown, in child order.
std::string look(const engine::SceneObject& view, int level) {
  const engine::SceneObject* b = view.findChild("Mission" + std::to_string(level));
  // A button the view lacks gets a word of its own, so the comparison fails with readable text
  // instead of a null pointer being followed.
  if (!b) return "missing";
  std::string out;
  const char* names[] = {"next", "done", "lock"};
  // The markers are read by position, so each button must have its next, done and lock children
  // first and in that order. Two active at once are joined by a space and so match no single look.
  for (std::size_t i = 0; i < 3; ++i)
    if (b->child(i)->activeSelf()) out += std::string(out.empty() ? "" : " ") + names[i];
  return out;
}

}  // namespace

TEST(LevelScreen, MarksCompletedNextAndLockedLevelsOfTheChosenEpisode) {
  struct Case {
    int mode, levelInfo, level1Info;
    std::size_t shownView;
    std::vector<std::string> looks;  // of Mission0, Mission1, … in the shown view
  };
  // The stored number counts the levels won: 3 marks Mission0 to Mission2 done, Mission3 next and
  // Mission4 locked. Mode 1 goes by LevelInfo and mode 2 by Level1Info. Each case gives the other
  // key a different value, so reading the wrong one shows: in the first case, 5 would mark
  // Mission0 done.
  const Case cases[] = {
      {1, 0, 5, 0, {"next", "lock", "lock"}},
      {1, 3, 0, 0, {"done", "done", "done", "next", "lock"}},
      {2, 9, 1, 1, {"done", "next", "lock"}},
      // Every level won; far more than there are buttons costs nothing.
      {1, INT_MAX, 0, 0, std::vector<std::string>(15, "done")},
  };
  for (const Case& c : cases) {
    FrontendGame game;
    game.settings().setInt("Mode", c.mode);
    game.settings().setInt("LevelInfo", c.levelInfo);
    game.settings().setInt("Level1Info", c.level1Info);
    game.open("LevelSelection");
    auto& screen = game.screen<game::LevelSelectionScript>();
    const engine::SceneObject& view = *screen.ModeImages[c.shownView];
    EXPECT_TRUE(view.activeSelf());
    EXPECT_FALSE(screen.ModeImages[1 - c.shownView]->activeSelf());
    for (std::size_t i = 0; i < c.looks.size(); ++i)
      EXPECT_EQ(look(view, static_cast<int>(i)), c.looks[i]) << "mode " << c.mode << ", Mission" << i;
    // The other episode's buttons keep the scene's look.
    EXPECT_EQ(look(*screen.ModeImages[1 - c.shownView], 0), "lock");
  }
}

TEST(LevelScreen, NoEpisodeChosenShowsNeitherView) {
  FrontendGame game;
  game.open("LevelSelection");
  auto& screen = game.screen<game::LevelSelectionScript>();
  EXPECT_FALSE(screen.ModeImages[0]->activeSelf());
  EXPECT_FALSE(screen.ModeImages[1]->activeSelf());
}

TEST(LevelScreen, EpisodePercentageCountsOutOfTwenty) {
  struct Case {
    int completed;
    const char* text;
    float fill;
  };
  // The share is taken of 20 levels, not of the 15 buttons the marker test looks at: 3 won is 15
  // %, and 15 won stops at 75 %. The bar's fill is the same share as a fraction.
  const Case cases[] = {{0, "0 %", 0}, {3, "15 %", 0.15f}, {7, "35 %", 0.35f}, {15, "75 %", 0.75f}};
  for (const Case& c : cases) {
    for (int mode : {1, 2}) {
      FrontendGame game;
      game.settings().setInt("Mode", mode);
      game.settings().setInt(mode == 1 ? "LevelInfo" : "Level1Info", c.completed);
      std::string n = std::to_string(mode);
      ASSERT_EQ(game.run("load LevelSelection"), 0) << game.errors();
      auto& screen = game.screen<game::LevelSelectionScript>();
      // Nothing shows until the episode's button writes the figure.
      EXPECT_EQ((mode == 1 ? screen.Level1progressText : screen.Level2progressText)->get<engine::Text>()->text, "");
      // The episode's number builds both the button's and the field's name, so mode 2 taps
      // Episode2Info and reads Level2progressText.
      ASSERT_EQ(game.run("tap Episode" + n + "Info\nexpect label LevelSelection LevelSelectionScript.Level" + n +
                         "progressText " + c.text),
                0)
          << game.errors();
      auto& bar = mode == 1 ? screen.Level1Progress : screen.Level2Progress;
      EXPECT_FLOAT_EQ(bar->get<engine::Image>()->fillAmount, c.fill);
    }
  }
}

TEST(LevelScreen, PickingALevelStoresItAndOpensTheGunStoreWithTwoSounds) {
  FrontendGame game;
  // With 5 levels won Mission4 is already done, so this picks a completed level again. The field
  // is read while LevelSelection is still running; the change to GunStore is checked one frame
  // later, at the end.
  ASSERT_EQ(game.run("set Mode 1\nset LevelInfo 5\nload LevelSelection\ntap Mission4\nexpect int Level 4\n"
                     "expect field LevelSelection LevelSelectionScript.LevelNumber 4"),
            0)
      << game.errors();
  // The level's number is the whole line.
  const auto& lines = game.engine().log().lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "4"), lines.end());
  std::vector<std::string> sounds = game.sounds();
  // The size is checked first, because stepping two back from the end of a shorter list is
  // undefined.
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(sounds.end() - 2, sounds.end()),
            (std::vector<std::string>{"mission_click", "main_menu_click"}));
  EXPECT_EQ(game.run("frames 1\nexpect scene GunStore"), 0) << game.errors();
}

TEST(LevelScreen, ClosingTheEpisodeCardHidesItAndTheGlowsAndStoresEpisode) {
  FrontendGame game;
  // Episode starts at 5, so the 0 after the tap has to be a real write and not an unset key read
  // as 0.
  EXPECT_EQ(
      game.run("set Mode 2\nset Episode 5\nload LevelSelection\ntap Episode1Close\nexpect int Episode 0"), 0)
      << game.errors();
  auto& screen = game.screen<game::LevelSelectionScript>();
  // Closing leaves entry 0 of Episode1view active and turns off entries 1 and 2.
  EXPECT_TRUE(screen.Episode1view[0]->activeSelf());
  EXPECT_FALSE(screen.Episode1view[1]->activeSelf());
  EXPECT_FALSE(screen.Episode1view[2]->activeSelf());
  for (auto& glow : screen.LevelGlows) EXPECT_FALSE(glow->activeSelf());
  EXPECT_EQ(game.sounds().back(), "cross_click");
}
