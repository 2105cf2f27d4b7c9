// The front end's scene flow from the first scene: the splash's timing, the first start, the way
// to a commando map by button names only, and every way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/core/Keys.h"
#include "scenarios/frontend/FrontendGame.h"

using namespace frontendtest;

TEST(FrontendFlow, SplashShowsBulletsAfterOneSecondAndTheMenuAtFourWhateverIsTapped) {
  FrontendGame game;
  EXPECT_EQ(game.run(R"(
    expect scene Splash
    expect shown Splash SplashScript.ConfettiPart
    expect hidden Splash SplashScript.Bullets
    wait 1.05
    expect hidden Splash SplashScript.ConfettiPart
    expect shown Splash SplashScript.Bullets
    tapAt 0.5 0.5
    tapAt 0.1 0.9
    swipe 0.2 0.5 0.8 0.5 0.3
    wait 2.5
    expect scene Splash
    wait 0.2
    expect scene MainMenu
    expect event Splash_Screen
    expect event MainMenu
  )"),
            0)
      << game.errors();
}

TEST(FrontendFlow, FirstStartWritesTheFiveValuesOnceAndASecondStartWritesNothing) {
  FrontendGame game;
  ASSERT_EQ(
      game.run(
          "wait 4.1\nexpect scene MainMenu\nframes 1\nexpect label Menu MainMenuScript.InGameCurreny 500"),
      0)
      << game.errors();
  // The snapshot is compared as a whole, so a sixth value written by the first start fails here
  // just as a wrong or absent one does.
  engine::SettingsSnapshot expected;
  expected.ints = {{"IsforFirsttime", 1},
                   {"levelNumber", 5},
                   {"CurrencyMaker", 10},
                   {"SelectedGunIndex", 2},
                   {"GameCurrency", 500}};
  EXPECT_EQ(game.settings().values(), expected);

  // A balance of 0 differs from the starting 500, so a second start that handed out the money
  // again would show in the value and in the label.
  game.settings().setInt(game::keys::GameCurrency, 0);
  game.frames(1);
  // The count is read after a frame has run with the new balance, so a save made in that frame is
  // not held against the reopened menu.
  int saves = game.settings().saveCount();
  game.open("MainMenu");
  game.frames(2);
  EXPECT_EQ(game.settings().saveCount(), saves);
  EXPECT_EQ(game.settings().getInt(game::keys::GameCurrency), 0);
  EXPECT_EQ(game.run("expect label Menu MainMenuScript.InGameCurreny 0"), 0) << game.errors();
}

TEST(FrontendFlow, ButtonNamesAloneLeadFromTheSplashToTheCommandoMap) {
  ContentWithMaps content;
  // The game reads from the directory that content holds. Content is declared first and so
  // destroyed last, which keeps that order right.
  FrontendGame game(content.path());
  // The gun index starts at 7 so that the later 15 must have been written on the way. Mode and
  // Level are checked one screen after the button that sets them, and the log text has to match
  // the game's own spelling.
  EXPECT_EQ(game.run(R"(
    wait 4.1
    set SelectedGunIndex 7
    tap Play
    frames 1
    expect scene ModeSelection
    expect int SelectedGunIndex 15
    tap mode1
    frames 1
    expect scene LevelSelection
    expect int Mode 1
    tap Mission0
    frames 1
    expect scene GunStore
    expect int Level 0
    tap GoTOGameplay
    expect log Selecyted Gun Index : 15
    wait 1
    expect scene Smokefactory
  )"),
            0)
      << game.errors();
}

TEST(FrontendFlow, MapMissingFromTheBuildListIsReportedAndTheStoreStays) {
  // A copy of the shipped content whose build list lacks the maps.
  harness::TempDir content;
  fs::copy(kShipped, content.path(), fs::copy_options::recursive);
  std::ifstream in(content / "scenes/index.json");
  nlohmann::json index = nlohmann::json::parse(in);
  // The same file is rewritten below, so the reader is closed first.
  in.close();
  for (const char* map : {"Smokefactory", "DustIndia"}) {
    index["scenes"].erase(map);
    // A reference, so the erase below edits the index itself and not a copy of the list.
    auto& build = index["build"];
    build.erase(std::remove(build.begin(), build.end(), map), build.end());
  }
  // The temporary stream is flushed and closed at the end of this statement, before the engine
  // reads the index.
  std::ofstream(content / "scenes/index.json") << index.dump();
  FrontendGame game(content.path());
  // The tap starts a load that fails. Seeing Loading hidden and Guns shown afterwards means the
  // store is back in its browsing state and not stuck behind the progress bar.
  EXPECT_EQ(game.run(R"(
    set Mode 1
    load GunStore
    tap GoTOGameplay
    frames 2
    expect scene GunStore
    expect log Scene 'Smokefactory' couldn't be loaded
    expect hidden GunStore GunSelection.Loading
    expect shown GunStore GunSelection.Guns
  )"),
            0)
      << game.errors();
}

// Each way between the front-end screens, by the button that takes it.
TEST(FrontendFlow, EveryButtonLeadsToItsScene) {
  struct Way {
    const char* from;
    const char* button;
    const char* to;
  };
  const Way ways[] = {
      {"MainMenu", "WeaponSelection", "GunStore"},
      {"MainMenu", "Store", "GunSelection"},
      {"MainMenu", "Characterselection", "CharacterSelection"},
      {"MainMenu", "ShowCustomization", "CharacterSelect"},
      {"ModeSelection", "MainMenu", "MainMenu"},
      {"ModeSelection", "GunSelcetion", "GunSelection"},
      {"LevelSelection", "Store", "GunSelection"},
      {"LevelSelection", "BacktoMenu", "ModeSelection"},
      {"GunStore", "BackTOGunSlection", "LevelSelection"},
      {"GunSelection", "GobackToMenu", "MainMenu"},
      {"GunSelection", "GoToNext", "CharacterSelection"},
      {"CharacterSelection", "GoTOGameplay", "LevelSelection"},
      {"CharacterSelection", "BackTOGunSlection", "MainMenu"},
      {"CharacterSelect", "MainMenu", "MainMenu"},
  };
  for (const Way& w : ways) {
    // A new game for each way keeps settings and time scale from leaking into the next one.
    FrontendGame game;
    ASSERT_EQ(game.run(std::string("set Mode 1\nload ") + w.from), 0) << game.errors();
    game.engine().time().timeScale = 0;  // as a paused mission would leave it: every way restores it
    // The time scale is checked straight after the tap, ahead of the extra frame that the scene
    // check waits for.
    EXPECT_EQ(
        game.run(std::string("tap ") + w.button + "\nexpect timescale 1\nframes 1\nexpect scene " + w.to), 0)
        << w.from << " " << w.button << ": " << game.errors();
  }
}
