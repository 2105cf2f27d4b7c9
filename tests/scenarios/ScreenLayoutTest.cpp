// Every screen of the game on a small phone, the screen the layouts are drawn for and a wide phone
// or monitor: each label's text, measured with the font the UI draws with, stays in its rect and off
// its neighbours; each button lies within its panel and on the screen; and while a level is played
// nothing lasting covers the middle of the view (banners, the crosshair, hit and damage cues and the
// scope excepted).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/UiScreen.h"
#include "platform/touch/ControlLayout.h"
#include "scenarios/ScenarioHarness.h"
#include "scenarios/sniper/SniperScript.h"
#include "support/LayoutRules.h"

namespace {

struct Size {
  int width, height;
};
// A small phone, the layouts' own size, a wide phone (a browser's 915 x 412 at 2.625 pixels each
// is about this) and a tablet's 4:3.
constexpr Size kSizes[] = {{1280, 720}, {800, 480}, {2400, 1080}, {1024, 768}};

// One view of a screen: what is shown (or hidden, with a leading '-') over the screen as its start
// left it, and the object under which the rules hold.
struct View {
  const char* name;
  std::vector<std::string> show;
  const char* root;  // null: every canvas
  bool play = false;  // a screen of play: the middle stays clear
};

// A screen and how to reach it, then its views one after another on the same game.
struct Screen {
  const char* name;
  std::string start;
  std::vector<View> views;
  const char* layout = "";  // the touch layout the player stored
};

const std::vector<std::string> kMiddleExempt = {"Crosshair",      "Damage Mark",     "Hit Marker",  "Coins500",
                                                "LowAmmo",        "CompanionDeatheffect", "HeadshotImage",
                                                "DefeatEffect",   "VictoryEffect",   "Kill Effect 0", "Kill Effect 1",
                                                "Kill Effect 2",  "Kill Effect 3",   "Scope 1",     "Scope 2",
                                                "Scope 3",        "Scope 4",         "Scope 5",     "Scope 6",
                                                "Headshot",       "Mission Panel",   "Pause Panel", "Mission Failed Panel",
                                                "gameCompletePanel"};

const std::string kLevel = "set ShowcutScene 1\nset Level 0\nset Mode 1\nload Smokefactory\nwait 0.5\n";
const std::string kHub = "set levelIndex 4\nload gunSelection\nwait 5.1\n";

std::vector<Screen> screens() {
  return {
      {"splash", "expect scene Splash\nframes 2\n", {{"loading", {}, nullptr}}},
      {"main menu",
       "wait 4.1\nexpect scene MainMenu\n",
       {{"menu", {}, nullptr},
        {"settings", {"SettingsPopUp"}, "SettingsPopUp"},
        {"exit", {"ExitopopUp"}, "ExitopopUp"},
        {"black market", {"BlackMarket"}, "BlackMarket"}}},
      {"controls editor", "wait 4.1\ntap ShowSettings\ntap ShowControls\n", {{"editor", {}, "ControlsEditor"}}},
      {"modes", "load ModeSelection\n", {{"modes", {}, nullptr}}},
      {"episode 1", "set Mode 1\nload LevelSelection\nwait 0.5\n", {{"episode 1", {}, nullptr}}},
      {"episode 2", "set Mode 2\nload LevelSelection\nwait 0.5\n", {{"episode 2", {}, nullptr}}},
      {"gun store",
       "set Mode 1\nload GunStore\nwait 0.5\n",
       {{"store", {}, nullptr}, {"not enough", {"PopUpNotEnough"}, "PopUpNotEnough"}, {"loading", {"Loading"}, "Loading"}}},
      {"gun carousel", "set Mode 1\nload GunSelection\nwait 0.5\n", {{"carousel", {}, nullptr}}},
      {"characters",
       "load CharacterSelection\nwait 0.5\n",
       {{"characters", {}, nullptr}, {"not enough", {"PopUpNotEnough"}, "PopUpNotEnough"}}},
      {"character", "load CharacterSelect\nwait 0.5\n", {{"character", {}, nullptr}}},
      {"cut scene", "set ShowcutScene 0\nset Level 0\nset Mode 1\nload Smokefactory\nwait 10.5\n",
       {{"next", {}, "Cut scene canvas"}}},
      {"level",
       kLevel,
       {{"hud", {}, "Safe Area", true},
        {"hud, switches turned", {"SoundOn", "-SoundOff", "MusicOn", "-MusicOff", "AutoFireOff", "-AutoFireOn"},
         "Safe Area", true},
        {"pause", {"PauseScreen"}, "PauseScreen"},
        {"success", {"SuccessScreen"}, "SuccessScreen"},
        {"failure", {"LevelFail", "FailedReasonText"}, "LevelFail"}}},
      {"level, left hand", kLevel, {{"hud", {}, "Safe Area", true}}, R"({"leftHanded": true})"},
      {"sniper hub",
       kHub,
       {{"menu", {}, nullptr},
        {"name", {"NamePanel"}, "NamePanel"},
        {"rate us", {"RateUsPanel"}, "RateUsPanel"},
        {"exit", {"ExitPanel"}, "ExitPanel"},
        {"buy", {"BuyPanel"}, "BuyPanel"},
        {"loading", {"Loading"}, "Loading"},
        {"loading cover", {"LoadingCover"}, "LoadingCover"},
        {"missions", {"LevelPanel", "-MenuPanel"}, nullptr},
        {"armoury", {"-MenuPanel"}, nullptr}}},
      {"sniper mission",
       snipertest::enterMission(0) + "wait 0.5\n",
       {{"briefing", {}, nullptr},
        {"pause", {"Pause Panel"}, "Pause Panel"},
        {"failed", {"Mission Failed Panel"}, "Mission Failed Panel"},
        {"complete", {"gameCompletePanel"}, "gameCompletePanel"}}},
      {"scope", snipertest::enterMission(0) + snipertest::startAndScope() + "wait 0.5\n", {{"scope", {}, "HUD", true}}},
  };
}

engine::SceneObject* findShown(engine::Engine& engine, const std::string& name) {
  engine::SceneObject* found = nullptr;
  for (engine::SceneObject* o : engine.allObjects())
    if (o->name == name && !o->destroyQueued()) found = o;
  return found;
}

}  // namespace

TEST(ScreenLayout, EveryViewHoldsItsLayoutAtEverySize) {
  desktop::TextMeasure text;
  for (const Screen& screen : screens()) {
    SCOPED_TRACE(screen.name);
    scenario::ScenarioHarness game;
    game.engine().settings().setString(touch::kLayoutKey, screen.layout);
    ASSERT_EQ(game.run(screen.start), 0) << game.errors();
    for (const View& view : screen.views) {
      std::vector<std::pair<engine::SceneObject*, bool>> changed;
      for (const std::string& entry : view.show) {
        bool hide = entry[0] == '-';
        engine::SceneObject* o = findShown(game.engine(), hide ? entry.substr(1) : entry);
        ASSERT_NE(o, nullptr) << view.name << ": " << entry;
        changed.emplace_back(o, o->activeSelf());
        o->setActive(!hide);
      }
      const engine::SceneObject* root = view.root ? findShown(game.engine(), view.root) : nullptr;
      ASSERT_TRUE(!view.root || root) << view.name << ": " << view.root;
      harness::LayoutRules rules{root, view.play, kMiddleExempt};
      for (Size size : kSizes) {
        engine::UiScreen::of(game.engine()).setSize(size.width, size.height);
        game.frames(1);
        harness::LayoutReport report = harness::checkLayout(game.engine(), rules, text);
        std::string where = std::string(screen.name) + ", " + view.name + " at " + std::to_string(size.width) + "x" +
                            std::to_string(size.height);
        EXPECT_EQ(report.faults, std::vector<std::string>{}) << where;
        EXPECT_GT(report.labels + report.buttons, 0) << where;
      }
      for (auto it = changed.rbegin(); it != changed.rend(); ++it) it->first->setActive(it->second);
    }
  }
}
