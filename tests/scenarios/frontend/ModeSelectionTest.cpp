// The mode screen: progress texts, the carousel's swipes and the gating of the mode buttons by its
// page counter, and the sniper mode leaving "Mode" alone.
#include <gtest/gtest.h>

#include <climits>

#include "game/frontend/CreateProfile.h"
#include "game/frontend/ModeSelection.h"
#include "platform/engine/ui/Button.h"
#include "scenarios/frontend/FrontendGame.h"

using namespace frontendtest;

TEST(ModeScreen, ShowsTheNextMissionOfEachMode) {
  struct Case {
    int levelInfo, level1Info, levelIndex;
    const char *mission1, *mission2, *mission3;
  };
  // The text is the stored number plus one over the mode's total: 4 gives "5/15" and 24 gives
  // "25/25". At INT_MAX adding one would overflow, so the number stays where it is; it isn't cut
  // down to 15 either.
  const Case cases[] = {
      {0, 0, 0, "1/15", "1/15", "1/25"},
      {4, 0, 0, "5/15", "1/15", "1/25"},
      {14, 7, 24, "15/15", "8/15", "25/25"},
      {INT_MAX, 0, 0, "2147483647/15", "1/15", "1/25"},  // a damaged store can't wrap the count
  };
  for (const Case& c : cases) {
    FrontendGame game;
    game.settings().setInt("LevelInfo", c.levelInfo);
    game.settings().setInt("Level1Info", c.level1Info);
    // Left unwritten when 0, so those rows also prove that a missing key reads as the first
    // mission.
    if (c.levelIndex) game.settings().setInt("levelIndex", c.levelIndex);
    EXPECT_EQ(game.run(std::string("set GameCurrency 500\nload ModeSelection\nframes 1") +
                       "\nexpect label ModeSelection ModeSelection.Mission1 " + c.mission1 +
                       "\nexpect label ModeSelection ModeSelection.Mission2 " + c.mission2 +
                       "\nexpect label ModeSelection ModeSelection.Mission3 " + c.mission3 +
                       "\nexpect label ModeSelection ModeSelection.CoinsText 500"),
              0)
        << game.errors();
  }
}

namespace {

struct ModeScreen {
  FrontendGame game;
  ModeScreen() { game.open("ModeSelection"); }
  // Looks the carousel up by name and dereferences it unchecked, so it works only while the mode
  // screen is open, which the constructor sees to.
  game::CreateProfile& pages() { return *game.engine().find("ProfileScreen")->get<game::CreateProfile>(); }
  // Which entries of Buttons can be pressed, as "0" … "3".
  std::string pressable() {
    // The indices are joined without a separator, so "13" would mean that entries 1 and 3 can both
    // be pressed.
    std::string out;
    auto& buttons = game.screen<game::ModeSelection>().Buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->get<engine::Button>()->interactable) out += std::to_string(i);
    return out;
  }
  // Sets the counter directly in place of a swipe, then runs one frame, because the buttons are
  // gated during the frame and not when the counter is written.
  std::string afterFrameAt(int pageCount) {
    pages().pageCount = pageCount;
    game.frames(1);
    return pressable();
  }
};

}  // namespace

TEST(ModeScreen, OnlyTheMiddlePagesButtonCanBePressed) {
  ModeScreen s;
  s.game.frames(1);
  EXPECT_EQ(s.pressable(), "0");
  // Counter 2 is page 1 coming from the left; the first frame there still has entry 0.
  EXPECT_EQ(s.afterFrameAt(2), "0");
  EXPECT_EQ(s.afterFrameAt(2), "1");
  // The last page's button is entry 3 of Buttons, not 2, so an entry's index can't be taken for
  // its page number.
  EXPECT_EQ(s.afterFrameAt(3), "3");
  EXPECT_EQ(s.afterFrameAt(1), "1");
  EXPECT_EQ(s.afterFrameAt(0), "0");
  // Outside 0 to 3 nothing changes, whatever was pressable.
  EXPECT_EQ(s.afterFrameAt(3), "3");
  // The screen is put on entry 3 first, so a counter of 4 or -1 that fell back to some default
  // entry would be noticed.
  EXPECT_EQ(s.afterFrameAt(4), "3");
  EXPECT_EQ(s.afterFrameAt(-1), "3");
}

TEST(ModeScreen, CounterOneMeansPageZeroUntilTheCarouselHasBeenAtAnEnd) {
  ModeScreen s;
  // A fresh carousel starts with counter 1 on page 0. Only after the counter has been 0 or 3 does
  // 1 stand for the middle page, as the last line here shows after a frame at 0.
  EXPECT_EQ(s.afterFrameAt(1), "0");
  EXPECT_EQ(s.afterFrameAt(1), "0");
  EXPECT_EQ(s.afterFrameAt(0), "0");
  EXPECT_EQ(s.afterFrameAt(1), "1");
}

// Swipes run through the touch point as a finger would: press, drag over frames, release.
TEST(ModeScreen, SwipesMoveTheMiddlePageByOne) {
  struct Case {
    const char* name;
    const char* swipes;
    int pageCount;
    const char* side;
  };
  // From the starting counter 1, left swipes give 2 and then 3, where it stops. A right swipe from
  // 2 gives 0, not 1, because page 0 is meant. The threshold rows assume a width of 1280: 0.5 -
  // 0.4765625 is 30 pixels and 0.5 - 0.47578125 is 31. In the band rows only the press lies in the
  // band, so the starting point decides.
  const Case cases[] = {
      {"right from page 0 stays", "swipe 0.6 0.6 0.9 0.6 0.2", 0, "left"},
      {"two lefts reach page 2", "swipe 0.7 0.6 0.3 0.6 0.2\nwait 0.5\nswipe 0.7 0.6 0.3 0.6 0.2", 3,
       "right"},
      {"a third left springs back",
       "swipe 0.7 0.6 0.3 0.6 0.2\nwait 0.5\nswipe 0.7 0.6 0.3 0.6 0.2\nwait 0.5\nswipe 0.7 0.6 0.3 0.6 0.2",
       3, "right"},
      {"left then right is page 0 again", "swipe 0.7 0.6 0.3 0.6 0.2\nwait 0.5\nswipe 0.3 0.6 0.7 0.6 0.2", 0,
       "left"},
      {"30 pixels do nothing", "swipe 0.5 0.6 0.4765625 0.6 0.2", 1, "right"},
      {"31 pixels do", "swipe 0.5 0.6 0.47578125 0.6 0.2", 2, "right"},
      {"a press in the top band never swipes", "swipe 0.7 0.95 0.3 0.6 0.2", 1, "right"},
      {"a press in the bottom band never swipes", "swipe 0.7 0.015 0.3 0.6 0.2", 1, "right"},
  };
  for (const Case& c : cases) {
    ModeScreen s;
    EXPECT_EQ(
        s.game.run(std::string(c.swipes) + "\nwait 0.5\nexpect field ProfileScreen CreateProfile.pageCount " +
                   std::to_string(c.pageCount) + "\nexpect field ProfileScreen CreateProfile.side " + c.side),
        0)
        << c.name << ": " << s.game.errors();
  }
}

TEST(ModeScreen, TheStripSettlesWithTheMiddlePageCentredAndEnlarged) {
  ModeScreen s;
  ASSERT_EQ(s.game.run("swipe 0.7 0.6 0.3 0.6 0.2\nwait 1"), 0) << s.game.errors();
  auto& p = s.pages();
  // Position and scale are approached gradually and get a tolerance, while the two alpha values
  // further down must be exact.
  EXPECT_NEAR(p.introImages[1]->anchoredPosition.x, 0, 1);
  EXPECT_NEAR(p.introImages[1]->transform().localScale().x, 1.2f, 0.01f);
  EXPECT_NEAR(p.introImages[0]->transform().localScale().x, 0.7f, 0.01f);
  EXPECT_EQ(p.introImages[0]->get<engine::Image>()->color.a, 0.5f);
  EXPECT_EQ(p.introImages[1]->get<engine::Image>()->color.a, 1.0f);
  EXPECT_EQ(s.pressable(), "1");
}

TEST(ModeScreen, SniperModeLeavesModeAsItWasAndOpensItsHub) {
  // Declared before the game and so destroyed after it, which keeps the content in place for as
  // long as the game may read it.
  ContentWithMaps content;
  FrontendGame game(content.path());
  // The visit through mode2 first stores 2 in Mode, so a write by the sniper mode would show. The
  // carousel starts again at page 0 on return, which is why Mode3 needs two swipes although one
  // had been made before.
  EXPECT_EQ(game.run("load ModeSelection\nswipe 0.7 0.6 0.3 0.6 0.2\nwait 0.5\ntap mode2\nframes 1\nexpect "
                     "scene LevelSelection\nexpect int Mode 2\n"
                     "tap BacktoMenu\nframes 1\nexpect scene ModeSelection\n"
                     "swipe 0.7 0.6 0.3 0.6 0.2\nwait 0.5\nswipe 0.7 0.6 0.3 0.6 0.2\nwait 0.5\n"
                     "tap Mode3\nframes 1\nexpect log Sniper Mode\nexpect int Mode 2\nexpect scene gunSelection"),
            0)
      << game.errors();
}
