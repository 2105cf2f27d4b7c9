// The menus' links, pop-ups, sound switches, the character screen and the rate-us panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/frontend/RateUsScript.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Slider.h"
#include "platform/touch/TouchControls.h"
#include "scenarios/frontend/FrontendGame.h"

using namespace frontendtest;

// Every row starts its own game, so a link opened by one row can't satisfy the check of the next.
TEST(FrontendLinks, EachButtonOpensItsLinkThroughThePlatform) {
  struct Case {
    const char* scene;
    const char* steps;
    const char* link;
  };
  // The scene is part of the case because one button name can lead to different places: MoreGames
  // opens the first maker's page from MainMenu, but the second maker's from LevelSelection and
  // GunStore.
  const Case cases[] = {
      {"MainMenu", "tap RateUs", "market://details?id=com.studio.commandosniper"},
      {"MainMenu", "tap MoreGames", "https://first-maker.example.com/games"},
      {"MainMenu", "tap Prvacypolicy", "https://second-maker.example.org/privacy"},
      {"MainMenu", "tap ShowSettings\ntap ShowPrivacypolicy", "https://first-maker.example.com/privacy"},
      {"MainMenu", "tap ICon1", "market://details?id=com.firstmaker.example.game1"},
      {"MainMenu", "tap Icon6", "market://details?id=com.firstmaker.example.game6"},
      {"ModeSelection", "tap ShowPrivacypolicy", "https://first-maker.example.com/privacy"},
      {"LevelSelection", "tap RateUs", "market://details?id=com.studio.commandosniper"},
      {"LevelSelection", "tap MoreGames", "https://second-maker.example.org/games"},
      {"GunStore", "tap MoreGames", "https://second-maker.example.org/games"},
      {"GunStore", "tap ShowPrivacypolicy", "https://first-maker.example.com/privacy"},
      {"CharacterSelect", "tap ShowPrivacypolicy", "https://first-maker.example.com/privacy"},
  };
  for (const Case& c : cases) {
    FrontendGame game;
    ASSERT_EQ(game.run(std::string("load ") + c.scene + "\n" + c.steps), 0)
        << c.steps << ": " << game.errors();
    // This has to stop the test, since back() on an empty list below is undefined.
    ASSERT_FALSE(game.engine().links().opened().empty()) << c.steps;
    // Only the last link counts, so a row may take preparing steps first, as the one that opens
    // the settings does.
    EXPECT_EQ(game.engine().links().opened().back(), c.link) << c.scene << ": " << c.steps;
  }
}

// The address has to stay readable in the script's own field after the tap, apart from the
// platform's list of opened links that the test above reads.
TEST(FrontendLinks, RateUsKeepsTheStorePageItOpened) {
  FrontendGame game;
  EXPECT_EQ(game.run("load MainMenu\ntap RateUs\nexpect field Menu MainMenuScript.rateUs "
                     "market://details?id=com.studio.commandosniper"),
            0)
      << game.errors();
}

TEST(SoundSwitches, MuteAndUnmuteEverythingOnEveryScreen) {
  // The second column is the script type on that screen that holds the SoundOn and SoundOff
  // objects; it completes the field names in the expect lines below.
  const char* screens[][2] = {{"MainMenu", "MainMenuScript"},
                              {"ModeSelection", "ModeSelection"},
                              {"LevelSelection", "LevelSelectionScript"},
                              {"GunStore", "GunSelection"},
                              {"CharacterSelect", "CharacterSelect"}};
  for (auto [scene, type] : screens) {
    FrontendGame game;
    ASSERT_EQ(game.run(std::string("load ") + scene), 0) << game.errors();
    auto* audio = engine::AudioSystem::of(game.engine());
    EXPECT_EQ(game.run("tap SoundOFFF"), 0) << scene << ": " << game.errors();
    // The engine's volume and the game's flag are separate state, so both are checked after each
    // switch; a screen that changed only one would leave them disagreeing.
    EXPECT_EQ(audio->masterVolume(), 0) << scene;
    EXPECT_FALSE(game::GameManager::Instance().IsSoundPlaying);
    // The two objects show the present state: muted hides SoundOn and shows SoundOff, and tapping
    // SoundOnn brings SoundOn back.
    EXPECT_EQ(game.run(std::string("expect hidden * ") + type + ".SoundOn\nexpect shown * " + type +
                       ".SoundOff\ntap SoundOnn\nexpect shown * " + type + ".SoundOn"),
              0)
        << scene << ": " << game.errors();
    EXPECT_EQ(audio->masterVolume(), 1) << scene;
    EXPECT_TRUE(game::GameManager::Instance().IsSoundPlaying);
  }
}

TEST(SoundSwitches, TheSettingsVolumeSlidersAreHeardAtOnceUnderTheSwitches) {
  FrontendGame game;  // from the splash, so the sound service and its music play
  ASSERT_EQ(game.run("wait 4.1\nexpect scene MainMenu\ntap ShowSettings"), 0) << game.errors();
  auto* audio = engine::AudioSystem::of(game.engine());
  auto* music = game.engine().find("Music")->get<engine::AudioSource>();
  EXPECT_EQ(music->volume, 1) << "nothing stored: full";

  // The sliders work in percent and store whole numbers, while the audio side takes fractions: 40
  // is stored as 40 and heard as 0.4, 25 as 0.25.
  game.engine().find("SoundVolume")->get<engine::Slider>()->setValue(40);
  game.engine().find("MusicVolume")->get<engine::Slider>()->setValue(25);
  EXPECT_EQ(game.settings().getInt("SoundVolume"), 40);
  EXPECT_EQ(game.settings().getInt("MusicVolume"), 25);
  // Three volumes are involved. The sound level goes to the audio system's player volume and the
  // music level to the Music source itself, which leaves the master volume free for the switches.
  EXPECT_FLOAT_EQ(audio->playerVolume(), 0.4f);
  EXPECT_FLOAT_EQ(music->volume, 0.25f);
  EXPECT_EQ(game.run("expect label SoundVolume SettingSlider.label 40%"), 0) << game.errors();

  // The switch mutes and unmutes over the chosen level, which stays.
  ASSERT_EQ(game.run("tap Close\ntap SoundOFFF"), 0) << game.errors();
  EXPECT_EQ(audio->masterVolume(), 0);
  ASSERT_EQ(game.run("tap SoundOnn"), 0) << game.errors();
  EXPECT_EQ(audio->masterVolume(), 1);
  // Muting went through the master volume alone, so the player volume is still the slider's 0.4
  // and not a full 1.
  EXPECT_FLOAT_EQ(audio->playerVolume(), 0.4f);
  // Music stopped (as a map's loading does) comes back at the stored level.
  game::SoundManager::instance->StopBgMusic();
  EXPECT_EQ(music->volume, 0);
  // The music pointer was taken on the main menu and is used again here, so the Music object must
  // live on through scene changes. The volume has to come from the stored 25, not from the default
  // of 1.
  ASSERT_EQ(game.run("load LevelSelection"), 0) << game.errors();
  EXPECT_FLOAT_EQ(music->volume, 0.25f);
}

TEST(MainMenu, PopUpsShowAndHideWithTheCharacterWhereTheyCoverIt) {
  FrontendGame game;
  // The settings pop-up leaves the character visible, while the exit and black market pop-ups hide
  // it and must bring it back when closed. Each pop-up is closed before the next one opens, so no
  // check depends on two being open together.
  EXPECT_EQ(game.run(R"(
    load MainMenu
    tap ShowSettings
    expect shown Menu MainMenuScript.SettingsPopUp
    expect shown Menu MainMenuScript.Character
    tap Close
    expect hidden Menu MainMenuScript.SettingsPopUp
    tap OnExit
    expect shown Menu MainMenuScript.ExitopopUp
    expect hidden Menu MainMenuScript.Character
    tap exitNo
    expect hidden Menu MainMenuScript.ExitopopUp
    expect shown Menu MainMenuScript.Character
    tap ShowBlackMarket
    expect shown Menu MainMenuScript.BlackMarket
    expect hidden Menu MainMenuScript.Character
    tap CloseBalckMarket
    expect hidden Menu MainMenuScript.BlackMarket
    expect shown Menu MainMenuScript.Character
  )"),
            0)
      << game.errors();
  // Checked between the two answers: exitNo must not have asked to quit, and after exitYes the
  // request could no longer be told apart.
  EXPECT_FALSE(game.engine().quitRequested());
  EXPECT_EQ(game.run("tap OnExit\ntap exitYes"), 0) << game.errors();
  EXPECT_TRUE(game.engine().quitRequested());
}

TEST(MainMenu, ComingBackFromAPausedMissionRunsAtNormalSpeedWithAFreeCursor) {
  FrontendGame game;
  auto* controls = touch::controls(game.engine());
  ASSERT_NE(controls, nullptr);
  // These three settings are what a paused mission leaves behind: a hidden cursor, a locked cursor
  // and stopped time. They are made before the scene opens, so only its opening can undo them.
  controls->setCursorVisible(false);
  controls->setCursorLocked(true);
  game.engine().time().timeScale = 0;
  game.open("MainMenu");
  EXPECT_EQ(game.engine().time().timeScale, 1);
  EXPECT_TRUE(controls->cursorVisible());
  EXPECT_FALSE(controls->cursorLocked());
}

TEST(CharacterScreen, SwitchesBetweenTheTwoCharactersWithAClickEach) {
  FrontendGame game;
  ASSERT_EQ(game.run("load CharacterSelect"), 0);
  // Sounds played so far, those of loading the screen included, are skipped in the count below.
  std::size_t before = game.sounds().size();
  // The second tap on SelectChar2 changes nothing on the screen but still clicks, hence two clicks
  // in all. The choice isn't kept: leaving and coming back shows Character1 again.
  EXPECT_EQ(game.run(R"(
    expect shown CharacterSelect CharacterSelect.Character1
    tap SelectChar2
    tap SelectChar2
    expect shown CharacterSelect CharacterSelect.Chacater2
    expect shown CharacterSelect CharacterSelect.CharStats2
    expect hidden CharacterSelect CharacterSelect.Character1
    expect hidden CharacterSelect CharacterSelect.CharStats1
    load MainMenu
    load CharacterSelect
    expect shown CharacterSelect CharacterSelect.Character1
    expect hidden CharacterSelect CharacterSelect.Chacater2
  )"),
            0)
      << game.errors();
  // One local copy supplies both begin and end, which must belong to the same vector.
  std::vector<std::string> sounds = game.sounds();
  EXPECT_EQ(
      std::count(sounds.begin() + static_cast<std::ptrdiff_t>(before), sounds.end(), "button_back_click"), 2);
}

TEST(RateUsPanel, FourOrFiveStarsOfferTheStoreAndFewerTheFeedbackMail) {
  struct Case {
    std::vector<int> taps;
    int lit;
    bool good;
  };
  // Taps are star positions counted from 0, so tap 2 lights three stars and is a low rating, and
  // tap 3 lights four and is a good one. In {4, 0} the second tap must put out four stars again
  // and swap the good side for the bad.
  const Case cases[] = {{{2}, 3, false}, {{3}, 4, true}, {{4, 0}, 1, false}, {{4}, 5, true}};
  for (const Case& c : cases) {
    FrontendGame game;
    std::string script = "load MainMenu\ntap ShowSettings";
    for (int t : c.taps) script += "\ntap ShowStars " + std::to_string(t);
    ASSERT_EQ(game.run(script), 0) << game.errors();
    auto& panel = game.screen<game::RateUsScript>();
    int lit = 0;
    for (auto& star : panel.GoldenStars) lit += star->activeSelf();
    EXPECT_EQ(lit, c.lit);
    // The count alone would accept the wrong stars being lit; together with this loop it proves
    // that exactly the first ones are.
    for (int i = 0; i < c.lit; ++i) EXPECT_TRUE(panel.GoldenStars[static_cast<std::size_t>(i)]->activeSelf());
    EXPECT_EQ(panel.GoodText->activeSelf(), c.good);
    EXPECT_EQ(panel.BadText->activeSelf(), !c.good);
    EXPECT_EQ(panel.GoodRatingButton->activeSelf(), c.good);
    EXPECT_EQ(panel.BadRatingButtons->activeSelf(), !c.good);
    // The number of stars is the whole line.
    const auto& lines = game.engine().log().lines();
    // Each row expects "5", even the one that lights a single star, so the logged number doesn't
    // follow the rating.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "5"), lines.end());
    ASSERT_EQ(game.run(c.good ? "tap Rateus" : "tap SendEmail"), 0) << game.errors();
    EXPECT_EQ(game.engine().links().opened().back(),
              c.good ? "market://details?id=com.studio.commandosniper"
                     : "mailto:feedback@first-maker.example.com?subject=Commando%20Sniper%20Strike&body=");
  }
}
