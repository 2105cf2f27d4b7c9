// The sniper hub "gunSelection" as shipped: the menu page, the mission list's locks and choice, the
// armoury's rack, ownership, purchases and the way into the mission scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/CoinsManager.h"
#include "game/core/Keys.h"
#include "game/sniper/SniperMissions.h"
#include "game/sniper/gameManager.h"
#include "game/sniper/gunSelection.h"
#include "game/sniper/levelManager.h"
#include "game/sniper/menuManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "scenarios/frontend/FrontendGame.h"

using namespace frontendtest;
using game::gunSelection;
using game::levelManager;
using game::menuManager;
namespace keys = game::keys;

namespace {

// Adds a number to a list written "1 2 3", piece by piece: GCC 12's optimiser misreads the joined
// form as an overflowing copy.
void appendNumber(std::string& out, std::size_t n) {
  // The space goes before every number but the first, so the result has none at either end and can
  // be compared as a whole.
  if (!out.empty()) out += ' ';
  out += std::to_string(n);
}

constexpr const char* kFirstBriefing = "Eliminate the enemy agent before he gives the enemy our important secrets.";

// The shipped game opened on its hub, past the loading cover.
struct Hub {
  // Tests that go on into the mission scene pass their own content; the others run on the shipped
  // one.
  explicit Hub(const fs::path& content = kShipped) : game(content) {}
  FrontendGame game;

  void open() {
    game.open("gunSelection");
    game.engine().step(5.1f);  // the loading cover's five seconds
  }
  // Opens straight on the mission list, as after a completed mission.
  void openOnList() {
    // Must be set before the scene opens, because opening reads the flag and puts it back to 0.
    // This way in shows no loading cover, so there is no time to step through.
    menuManager::nextLevel = 1;
    game.open("gunSelection");
  }
  // This and rack() dereference a singleton, so they may be used only once the hub has been
  // opened.
  levelManager& list() { return *levelManager::instance; }
  gunSelection& rack() { return *gunSelection::instance; }
  // Looked up anew on each call, so tests can open the scene again and still reach the present
  // menu.
  menuManager& menu() { return game.screen<menuManager>(); }
  int run(const std::string& script) { return game.run(script); }
  engine::Settings& settings() { return game.settings(); }

  // An empty reference counts as not shown, and so does an active object under an inactive parent.
  static bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
  // The missions the list lets the player press, as "1 2 3".
  std::string pressable() {
    std::string out;
    // The list is indexed from 0 and missions are numbered from 1, hence i + 1 here and in the
    // helpers below.
    for (std::size_t i = 0; i < list().buttons.size(); ++i)
      if (list().buttons[i]->get<engine::Button>()->interactable) appendNumber(out, i + 1);
    return out;
  }
  std::string locked() {
    std::string out;
    // A lock is read from its image being enabled and not from its object being active.
    for (std::size_t i = 0; i < list().lockImage.size(); ++i)
      if (list().lockImage[i]->get<engine::Image>()->enabled()) appendNumber(out, i + 1);
    return out;
  }
  // The missions whose picture / highlight shows, as "3".
  static std::string shownOf(const std::vector<engine::Ref<engine::SceneObject>>& list) {
    // Where one entry is expected, a second one left visible gives "2 3" instead of "3" and fails
    // the comparison.
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (shown(list[i])) appendNumber(out, i + 1);
    return out;
  }
};

// Both ends are included. When from is greater than to the result is empty: with all 25 missions
// unlocked, range(26, 25) gives "", the same as locked() without any lock.
std::string range(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) appendNumber(out, static_cast<std::size_t>(i));
  return out;
}

}  // namespace

TEST(SniperHub, TheListUnlocksTheStoredCountAndChoosesItsHighestMission) {
  struct Case {
    const char* name;
    int stored;  // -1: never written
    int unlocked;
  };
  // The stored count is held between 1 and the length of the list: 0 opens one mission and 30
  // opens 25.
  const Case cases[] = {
      {"fresh install", -1, 1}, {"a damaged 0", 0, 1}, {"one", 1, 1}, {"three", 3, 3}, {"past the list", 30, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hub hub;
    if (c.stored >= 0) hub.settings().setInt(keys::levelIndex, c.stored);
    hub.openOnList();
    // Must come before list() is used, which dereferences the instance.
    ASSERT_TRUE(levelManager::instance);
    EXPECT_EQ(hub.pressable(), range(1, c.unlocked));
    // The two lists complement each other: with 3 stored, missions 1 to 3 can be pressed and 4 to
    // 25 carry a lock.
    EXPECT_EQ(hub.locked(), range(c.unlocked + 1, 25));
    EXPECT_EQ(Hub::shownOf(hub.list().missions), std::to_string(c.unlocked));
    EXPECT_EQ(Hub::shownOf(hub.list().selectedButtons), std::to_string(c.unlocked));
    // The chosen mission is kept counted from 0, so three unlocked missions give 2.
    EXPECT_EQ(levelManager::finalLevelIndex, c.unlocked - 1);
    // The same text is expected in every row, also where mission 3 or 25 has been chosen for the
    // player.
    EXPECT_EQ(hub.list().missionText->text, kFirstBriefing);
    auto sounds = hub.game.sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "mission_click"), 1);  // the choice made for the player
    if (c.stored >= 0) EXPECT_EQ(hub.settings().getInt(keys::levelIndex), c.stored);  // never rewritten
    else EXPECT_FALSE(hub.settings().hasKey(keys::levelIndex));
  }
}

TEST(SniperHub, PressingAMissionChoosesItAndShowsItsBriefingAndTitleFromTheTable) {
  Hub hub;
  hub.settings().setInt(keys::levelIndex, 5);
  hub.openOnList();
  const auto& table = game::sniperMissions(hub.game.engine());
  // Guards the uses of table[1] below and ties the table's length to the 25 missions of the list.
  ASSERT_EQ(table.size(), 25u);
  // The button's number counts from 0: 1 is mission 2, whose picture and highlight are expected
  // below.
  ASSERT_EQ(hub.run("tap missionSelectButton 1\nframes 1"), 0) << hub.game.errors();
  EXPECT_EQ(levelManager::finalLevelIndex, 1);
  EXPECT_EQ(Hub::shownOf(hub.list().missions), "2");
  EXPECT_EQ(Hub::shownOf(hub.list().selectedButtons), "2");
  EXPECT_EQ(hub.list().missionText->text, table[1].briefing);
  // Title and picture are compared with the table entry at the same index as the button, so the
  // table's order must match that of the list.
  EXPECT_EQ(hub.list().missions[1]->findChild("Title")->get<engine::Text>()->text, table[1].title);
  EXPECT_EQ(hub.list().missions[1]->get<engine::Image>()->sprite, table[1].picture);
  // A locked mission can't be pressed: the tap finds no pressable button.
  EXPECT_NE(hub.run("tap missionSelectButton 7"), 0);
  // Index 7 is mission 8, beyond the five unlocked, so the refused tap must leave mission 2
  // chosen.
  EXPECT_EQ(levelManager::finalLevelIndex, 1);
}

TEST(SniperHub, UnlockAllOpensTwentyFourMissionsAndNeverTakesAnyBack) {
  struct Case {
    const char* name;
    int stored;
    int afterwards;
    int unlocked;
  };
  // Unlocking raises the stored count to 24 but never lowers it: a missing key becomes 24, while
  // 30 stays 30 and still opens all 25 missions.
  const Case cases[] = {{"fresh install", -1, 24, 24}, {"past the list", 30, 30, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hub hub;
    if (c.stored >= 0) hub.settings().setInt(keys::levelIndex, c.stored);
    hub.openOnList();
    ASSERT_EQ(hub.run("tap unlockAllLevel\nframes 1"), 0) << hub.game.errors();
    EXPECT_EQ(hub.settings().getInt(keys::levelIndex), c.afterwards);
    EXPECT_EQ(hub.pressable(), range(1, c.unlocked));
    // Before the tap a fresh install had mission 1 chosen, index 0, and a stored 30 had mission
    // 25, index 24. Opening more missions must not move the choice to the new highest.
    EXPECT_EQ(levelManager::finalLevelIndex, c.stored >= 0 ? 24 : 0);  // the choice stays as it was
  }
}

TEST(SniperHub, TheFlagsOfTheMissionSceneAreConsumedOnce) {
  Hub hub;
  hub.openOnList();  // after a completed mission: straight to the list
  // Already back at 0 once the scene is open; otherwise every later visit would skip the menu page
  // too.
  EXPECT_EQ(menuManager::nextLevel, 0);
  EXPECT_TRUE(Hub::shown(hub.menu().levelManager));
  EXPECT_FALSE(Hub::shown(hub.menu().menuPanel));
  EXPECT_FALSE(Hub::shown(hub.menu().loadingScreen));
  hub.game.open("gunSelection");  // the next visit is an ordinary one
  EXPECT_FALSE(Hub::shown(hub.menu().levelManager));
  EXPECT_TRUE(Hub::shown(hub.menu().menuPanel));
  EXPECT_TRUE(Hub::shown(hub.menu().loadingScreen));

  game::gameManager::gunRifle = 1;  // the mission's upgrade button: straight to the armoury
  // The mission is left while paused, so the hub must start time again itself. With the scale
  // still at 0 its timed steps would stand still.
  hub.game.engine().time().timeScale = 0;
  hub.game.open("gunSelection");
  EXPECT_EQ(game::gameManager::gunRifle, 0);
  EXPECT_EQ(hub.game.engine().time().timeScale, 1);
  // Neither the list nor the menu page may lie over the armoury when it is opened this way.
  EXPECT_FALSE(Hub::shown(hub.menu().levelManager));
  EXPECT_FALSE(Hub::shown(hub.menu().menuPanel));
  hub.game.open("gunSelection");
  EXPECT_TRUE(Hub::shown(hub.menu().menuPanel));
}

TEST(SniperHub, TheLoadingCoverLiftsAfterFiveSeconds) {
  Hub hub;
  // Opened through the game and not through Hub::open(), which would step past the very cover
  // being timed.
  hub.game.open("gunSelection");
  // The two waits bracket the five seconds: at 4.9 the cover must still be there, at 5.1 it must
  // be gone.
  ASSERT_EQ(hub.run("wait 4.9\nexpect shown gunSelection menuManager.loadingScreen\nwait 0.2\n"
                    "expect hidden gunSelection menuManager.loadingScreen\nexpect log is it run?"),
            0)
      << hub.game.errors();
}

TEST(SniperHub, TheMenuPageKeepsTheNameRatesAndLeaves) {
  Hub hub;
  hub.open();
  // The tap at a screen position gives the name field the focus, without which the typed text has
  // nowhere to go. The frame before it lets the panel open.
  ASSERT_EQ(hub.run("tap openNamePanel\nframes 1\ntapAt 0.5 0.51\ntype Viper 7\ntap eneterName\nframes 1\n"
                    "expect string playerName Viper 7\nexpect int namePanel 1\n"
                    "expect label gunSelection menuManager.playerName Viper 7"),
            0)
      << hub.game.errors();
  // On a second visit the name has to come from the settings, and the panel must not ask for it
  // again.
  hub.game.open("gunSelection");
  EXPECT_EQ(hub.menu().playerName->text, "Viper 7");
  EXPECT_FALSE(Hub::shown(hub.menu().namePanel));

  struct Stars {
    int index;
    bool good;
  };
  // The panel's methods are called directly here, because the scene has just been opened again and
  // its loading cover is still up.
  hub.menu().openRateUsPanel();
  // The index counts from 0, so 2 means three stars and the bad panel, 3 means four stars and the
  // good one. Each panel has its own row of stars, so the row to check changes with the panel.
  for (Stars s : {Stars{2, false}, Stars{3, true}}) {
    SCOPED_TRACE(s.index);
    hub.menu().rateUsButton(s.index);
    EXPECT_EQ(Hub::shown(hub.menu().goodPanel), s.good);
    EXPECT_EQ(Hub::shown(hub.menu().badPanel), !s.good);
    EXPECT_EQ(Hub::shownOf(s.good ? hub.menu().buttonsGood : hub.menu().buttonsBad), range(1, s.index + 1));
  }
  hub.menu().SendEmail();
  EXPECT_EQ(hub.game.engine().links().opened().back(),
            "mailto:feedback@first-maker.example.com?subject=Commando%20Sniper%20Strike&body=");
  // From here on the buttons are really tapped, so the wait first lets the loading cover lift.
  ASSERT_EQ(hub.run("wait 5.1\ntap exitPanelTrue\nframes 1\ntap gameExit\nframes 1"), 0) << hub.game.errors();
  EXPECT_TRUE(hub.game.engine().quitRequested());
}

TEST(SniperHub, TheArmouryInitialisesOwnershipOnItsFirstOpeningOnly) {
  Hub hub;
  hub.open();
  EXPECT_EQ(hub.settings().getInt(keys::once), 1);
  EXPECT_EQ(hub.rack().gunList.size(), 6u);
  // The first opening gives the player the first rifle only and stores 0 for the other five.
  for (int j = 0; j < 6; ++j) EXPECT_EQ(hub.settings().getInt(keys::Guns(j)), j == 0 ? 1 : 0) << j;
  EXPECT_EQ(hub.rack().GunName->text, "NIGHT HAWK");

  // The marker is now 1, so the next opening must not set ownership up afresh: rifle 3 stays owned
  // and selected. The first rifle is the exception, as it is given back even when the store says
  // 0.
  hub.settings().setInt(keys::Guns(0), 0);
  hub.settings().setInt(keys::Guns(3), 1);
  hub.settings().setInt(keys::gunSelected, 3);
  hub.open();
  EXPECT_EQ(hub.settings().getInt(keys::Guns(0)), 1);
  EXPECT_EQ(hub.settings().getInt(keys::Guns(3)), 1);
  EXPECT_EQ(hub.rack().index, 3);
  EXPECT_TRUE(Hub::shown(hub.rack().gunList[3]));

  hub.settings().setInt(keys::gunSelected, 9);  // outside the rack: the first rifle
  hub.open();
  EXPECT_EQ(hub.rack().index, 0);
  EXPECT_EQ(Hub::shownOf(hub.rack().gunList), "1");
}

TEST(SniperHub, TogglesStopAtBothEndsAndTheLockShowsPerRifle) {
  Hub hub;
  // With the marker already set, opening skips the first-time set-up and the ownership of rifle 3
  // stored below stands.
  hub.settings().setInt(keys::once, 1);
  hub.settings().setInt(keys::Guns(3), 1);
  hub.open();
  gunSelection& rack = hub.rack();
  struct Step {
    const char* tap;
    int index;
    bool owned;
    bool video;
  };
  // The steps run one after another on the same hub, so each starts from the rifle before it. Left
  // at 0 and right at 5 stay put. Rifle 1 is the only one here that offers a video.
  const Step steps[] = {
      {"toggleLeft", 0, true, false},  {"toggleRight", 1, false, true}, {"toggleRight", 2, false, false},
      {"toggleRight", 3, true, false}, {"ButtonSelect 5", 5, false, false}, {"toggleRight", 5, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.tap) + " to " + std::to_string(s.index));
    ASSERT_EQ(hub.run(std::string("tap ") + s.tap + "\nframes 1"), 0) << hub.game.errors();
    EXPECT_EQ(rack.index, s.index);
    EXPECT_EQ(Hub::shownOf(rack.gunList), std::to_string(s.index + 1));
    EXPECT_EQ(Hub::shownOf(rack.borderButtons), std::to_string(s.index + 1));
    EXPECT_EQ(rack.GunName->text, rack.GunsName[static_cast<std::size_t>(s.index)]);
    // Ownership switches four objects together: an owned rifle shows the play button, any other
    // shows the lock, the buy button and the price image.
    EXPECT_EQ(Hub::shown(rack.playButton), s.owned);
    EXPECT_EQ(Hub::shown(rack.lockImage), !s.owned);
    EXPECT_EQ(Hub::shown(rack.buyButton), !s.owned);
    EXPECT_EQ(Hub::shown(rack.cashImage), !s.owned);
    EXPECT_EQ(Hub::shown(rack.watchVideoButton), s.video);
  }
}

TEST(SniperHub, TheStatBarsGlideATenthOfTheWayEachFrame) {
  Hub hub;
  hub.open();
  gunSelection& rack = hub.rack();
  // Lets the bar come to rest on the first rifle, so the single step measured below starts from a
  // settled value.
  hub.game.frames(300);
  ASSERT_NEAR(rack.rangeSlider->value, rack.range[0], 0.01f);
  float before = rack.rangeSlider->value;
  rack.toggleRight();
  hub.game.frames(1);
  // One frame covers a tenth of the remaining gap: from 50 towards 100 the bar would go to 55, and
  // next to 59.5.
  EXPECT_NEAR(rack.rangeSlider->value, before + 0.1f * (rack.range[1] - before), 0.001f);
  // Each frame leaves 0.9 of the gap, so 120 frames leave about three millionths of it, well
  // inside the tolerance.
  hub.game.frames(120);
  for (auto [bar, stats] : {std::pair{&rack.powerSlider, &rack.power}, std::pair{&rack.slider2, &rack.slider2Float}})
    EXPECT_NEAR((*bar)->value, (*stats)[1], 0.01f);
}

TEST(SniperHub, ABuyPaysThePriceOnShowOnlyWhenTheCashCoversItAndOnlyOnce) {
  struct Case {
    const char* name;
    int cash;
    int cashAfter;
    bool owned;
  };
  // The price is 1500: 1800 leaves 300, and exactly 1500 is enough and leaves 0. With 200 nothing
  // is taken.
  const Case cases[] = {{"enough", 1800, 300, true}, {"exactly enough", 1500, 0, true}, {"too little", 200, 200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hub hub;
    hub.settings().setInt(keys::playerCash, c.cash);
    hub.open();
    // The price is checked while the panel is open, before the purchase is confirmed, so it is the
    // amount the player agrees to.
    ASSERT_EQ(hub.run("tap ButtonSelect 2\nframes 1\ntap offerGun\nframes 1\n"
                      "expect label RifleRack gunSelection.cashText 1500\ntap buyYes\nframes 1"),
              0)
        << hub.game.errors();
    EXPECT_EQ(hub.settings().getInt(keys::playerCash), c.cashAfter);
    EXPECT_EQ(hub.settings().getInt(keys::Guns(2)), c.owned ? 1 : 0);
    // A purchase closes the panel. A refusal keeps it open and adds the message about the missing
    // cash.
    EXPECT_EQ(Hub::shown(hub.rack().buyPanel), !c.owned);
    EXPECT_EQ(Hub::shown(hub.rack().notEnoughCash), !c.owned);
    EXPECT_EQ(Hub::shown(hub.rack().playButton), c.owned);
    // The cash display belongs to another object than the rack, so it must follow the purchase
    // without the scene being opened again.
    EXPECT_EQ(game::CoinsManager::instance->cashText->text, std::to_string(c.cashAfter) + " Cash");
    if (c.owned) {  // buying what is owned takes nothing
      hub.rack().buyYes();
      EXPECT_EQ(hub.settings().getInt(keys::playerCash), c.cashAfter);
    }
  }
}

TEST(SniperHub, PlayStoresTheRifleAndLoadsTheMissionBehindAFillingBar) {
  ContentWithMaps content(3000, {"NightSniper"});
  Hub hub(content.path());
  hub.settings().setInt(keys::once, 1);
  hub.settings().setInt(keys::Guns(2), 1);
  hub.open();
  ASSERT_EQ(hub.run("tap ButtonSelect 2\nframes 1\ntap selectGun\nframes 1\nexpect int gunSelected 2\n"
                    "expect shown RifleRack gunSelection.loadingScreen"),
            0)
      << hub.game.errors();
  std::vector<float> bar;
  // The bar is read before each frame, because the rack belongs to the hub and is not to be
  // touched once the scene has changed. The limit of 600 frames turns a load that never ends into
  // a failed check below and not an endless loop.
  while (hub.game.engine().scene().name() == "gunSelection" && bar.size() < 600) {
    bar.push_back(hub.rack().slider->value);
    hub.game.frames(1);
  }
  EXPECT_EQ(hub.game.engine().scene().name(), "NightSniper");
  // Guards front() and back() below, and makes sure there were enough samples to speak of a
  // filling bar.
  ASSERT_GE(bar.size(), 3u);
  // Being sorted allows equal neighbours, so a bar that never moved would pass; the next check
  // demands real progress.
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
  EXPECT_GT(bar.back(), bar.front());
  EXPECT_LE(bar.back(), 1.0f);
}

TEST(SniperHub, ModeThreeLeadsThroughTheHubAndItsArmouryIntoTheMissionAndBack) {
  FrontendGame game;
  // The hub is entered three times. From Mode3 it begins on the menu page, from the mission's
  // upgrade button in the armoury, and from the mission's exit on the menu page again with time
  // running. Each wait of 5.1 lets the loading cover lift before the next tap.
  EXPECT_EQ(game.run(R"(
    wait 4.1
    expect scene MainMenu
    tap Play
    frames 1
    swipe 0.7 0.6 0.3 0.6 0.2
    wait 0.5
    swipe 0.7 0.6 0.3 0.6 0.2
    wait 0.5
    tap Mode3
    frames 1
    expect scene gunSelection
    wait 5.1
    tap levelManagerTrue
    frames 1
    tap missionSelectButton 0
    tap armouryNext
    frames 1
    expect hidden gunSelection menuManager.menuPanel
    expect hidden gunSelection menuManager.levelManager
    tap selectGun
    wait 3
    expect scene NightSniper
    expect int gunSelected 0
    tap startMission
    frames 1
    tap gamePause
    frames 1
    tap upgradesRifle
    frames 2
    expect scene gunSelection
    expect hidden gunSelection menuManager.menuPanel
    expect hidden gunSelection menuManager.levelManager
    wait 5.1
    tap selectGun
    wait 3
    expect scene NightSniper
    tap startMission
    frames 1
    tap gamePause
    frames 1
    tap gameExit
    frames 2
    expect scene gunSelection
    expect timescale 1
    wait 5.1
    expect shown gunSelection menuManager.menuPanel
    tap menuPanelTrue
    frames 1
    expect scene ModeSelection
  )"),
            0)
      << game.errors();
}

TEST(SniperHub, EveryPageAndPopUpHasItsButtonsWithinReachOfAFinger) {
  struct State {
    const char* name;
    const char* script;
    const char* top;  // the layer on top, whose buttons a finger meets
  };
  // Each script starts from the menu page and walks to its state, since every row opens a new hub.
  // The last script confirms a purchase without cash, so the buy panel is measured with its
  // refusal message showing.
  const State states[] = {
      {"menu page", "", "MenuPanel"},
      {"name panel", "tap openNamePanel", "NamePanel"},
      {"rate-us panel", "tap openRateUsPanel\nframes 1\ntap rateUsButton 3", "RateUsPanel"},
      {"exit panel", "tap exitPanelTrue", "ExitPanel"},
      {"mission list", "tap levelManagerTrue", "LevelPanel"},
      {"armoury", "tap levelManagerTrue\nframes 1\ntap armouryNext", "Armoury"},
      {"armoury, a rifle to buy", "tap levelManagerTrue\nframes 1\ntap armouryNext\nframes 1\ntap toggleRight",
       "Armoury"},
      {"buy panel",
       "tap levelManagerTrue\nframes 1\ntap armouryNext\nframes 1\ntap toggleRight\nframes 1\ntap offerGun\nframes 1\n"
       "tap buyYes",
       "BuyPanel"},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    Hub hub;
    hub.settings().setInt(keys::levelIndex, 4);
    hub.open();
    ASSERT_EQ(hub.run(std::string(s.script) + "\nframes 2"), 0) << hub.game.errors();
    engine::SceneObject* top = hub.game.engine().find(s.top);
    // The layer is handed on as a pointer, so a name missing from the scene has to end the test
    // here.
    ASSERT_TRUE(top);
    std::size_t buttons = 0;
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // faults themselves.
    EXPECT_EQ(hub.game.layoutFaults(top, &buttons), std::vector<std::string>{});
    // A layer without buttons has no faults to report, so this keeps it from passing unnoticed.
    EXPECT_GE(buttons, 1u);
  }
}

TEST(SniperHub, VideosWatchedToTheEndUnlockTheSecondRifleAndPayCash) {
  Hub hub;
  hub.game.frames(150);  // the ad networks have their videos loaded
  hub.open();
  // Rewards come at the end of a video, not at its start: a frame after the tap Guns1 is still 0,
  // and after 3.5 seconds it is 1. The rifle then offers play, and the video button is gone.
  ASSERT_EQ(hub.run("tap ShowRewardedVideo\nwait 3.5\nexpect int playerCash 500\n"
                    "expect label gunSelection CoinsManager.cashText 500 Cash\n"
                    "tap levelManagerTrue\nframes 1\ntap armouryNext\nframes 1\ntap toggleRight\nframes 1\n"
                    "expect shown RifleRack gunSelection.watchVideoButton\n"
                    "tap watchVideoToUnlock\nframes 1\nexpect int Guns1 0\nwait 3.5\nexpect int Guns1 1\n"
                    "expect shown RifleRack gunSelection.playButton\n"
                    "expect hidden RifleRack gunSelection.watchVideoButton"),
            0)
      << hub.game.errors();
  EXPECT_TRUE(gunSelection::gunBool);
  // The 500 earned by the first video must be untouched by the second, which pays with the rifle
  // alone.
  EXPECT_EQ(hub.settings().getInt(keys::playerCash), 500);  // the rifle cost nothing
}
