// The touch layout the player arranges: dragged and resized in the settings' CONTROLS editor through
// the UI's pointer events, it is stored in the data folder, and a fresh game on that folder puts the
// control where it was left; the left hand's layout mirrors it; a broken or hostile stored layout
// reads as the default.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/FileSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/touch/ControlLayout.h"
#include "platform/touch/MoveStick.h"
#include "scenarios/ScenarioHarness.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

struct Shown {
  engine::ScreenRect jump, jumpIcon, weaponBar, knife;
};

// Where JUMP, its icon, the weapon bar and its knife show in a commando level started on the stored
// settings of `dir`.
Shown shownIn(const std::filesystem::path& dir, int w, int h) {
  engine::Log log;
  engine::SettingsSnapshot stored = engine::FileSettingsBackend(dir).load(log);
  scenario::ScenarioHarness game;
  for (const auto& [key, value] : stored.strings) game.engine().settings().setString(key, value);
  engine::UiScreen::of(game.engine()).setSize(w, h);
  EXPECT_EQ(game.run("set ShowcutScene 1\nset Level 0\nset Mode 1\nload Smokefactory\nwait 0.2\n"), 0) << game.errors();
  auto at = [&](const char* name) { return game.engine().find(name)->get<engine::RectTransform>()->screenRect(); };
  return {at("Touch Jump"), game.engine().find("Touch Jump")->findChild("Icon")->get<engine::RectTransform>()->screenRect(),
          at("Weapon Bar"), at("GiveKnife")};
}

}  // namespace

TEST(ControlLayout, ADraggedAndResizedControlIsWhereItWasLeftInAFreshGame) {
  harness::TempDir dir;
  std::filesystem::path script = dir.path() / "arrange.script";
  // JUMP sits at the right edge, (1216, 340) on a 1280x720 screen; the size slider spans 530 to 870
  // across the middle of the editor's panel, at height 390.
  std::ofstream(script) << "wait 4.1\nexpect scene MainMenu\ntap ShowSettings\ntap ShowControls\n"
                           "swipe 0.95 0.4722 0.80 0.4722 0.3\n"
                           "swipe 0.42 0.5417 0.69 0.5417 0.3\n"
                           // Now 300 across with its middle 192 to the left: into the middle, allowed.
                           "expect shown ControlsEditor LayoutEditor.warning\n"
                           // The weapon bar, its middle at (505, 66), goes 199 to the right.
                           "swipe 0.3945 0.0917 0.55 0.0917 0.3\n"
                           "expect hidden ControlsEditor LayoutEditor.warning\n";
  auto [code, output] = harness::runGame("--headless --data-dir '" + dir.path().string() + "' --script '" +
                                         script.string() + "'");
  ASSERT_EQ(code, 0) << output;

  Shown shown = shownIn(dir.path(), 1280, 720);
  EXPECT_NEAR(shown.jump.center().x, 1216 - 192, 1);
  EXPECT_NEAR(shown.jump.center().y, 340, 1);
  EXPECT_NEAR(shown.jump.width, 300, 1);
  // Its icon grew with it; the weapon bar took its slots along.
  EXPECT_NEAR(shown.jumpIcon.width, 300, 1);
  EXPECT_NEAR(shown.jumpIcon.center().x, shown.jump.center().x, 1);
  EXPECT_NEAR(shown.weaponBar.center().x, 505 + 199, 1);
  EXPECT_NEAR(shown.knife.center().x, 505 + 199 - 175, 1);
  EXPECT_NEAR(shown.knife.center().y, 66, 1);
  // Anchored to the safe area's lower right corner, it keeps its place there on a wider screen.
  engine::ScreenRect wide = shownIn(dir.path(), 2400, 1080).jump;
  EXPECT_NEAR(wide.center().x, 2400 - 256 * 1.5f, 1.5f);
  EXPECT_NEAR(wide.center().y, 340 * 1.5f, 1.5f);
}

TEST(ControlLayout, TheLeftHandsLayoutMirrorsEveryControl) {
  scenario::ScenarioHarness game;
  game.engine().settings().setString(touch::kLayoutKey, R"({"leftHanded": true})");
  ASSERT_EQ(game.run("set ShowcutScene 1\nset Level 0\nset Mode 1\nload Smokefactory\nwait 0.2\n"), 0) << game.errors();
  auto centre = [&](const char* name) {
    return game.engine().find(name)->get<engine::RectTransform>()->screenRect().center();
  };
  EXPECT_NEAR(centre("Touch Fire").x, 140, 1);        // was 140 from the right edge
  EXPECT_NEAR(centre("Touch Fire Left").x, 1280 - 100, 1);
  EXPECT_LT(game.engine().find("Move Stick")->get<touch::MoveStick>()->base().x, 1280 - 150 - 99);
  EXPECT_GT(game.engine().find("Move Stick")->get<touch::MoveStick>()->base().x, 640);
}

TEST(ControlLayout, ABrokenOrHostileStoredLayoutReadsAsTheDefault) {
  struct Case {
    const char* text;
    std::size_t places;
    float size, opacity;
  };
  const Case cases[] = {
      {"", 0, 0, 0},
      {"{not json", 0, 0, 0},
      {"[1, 2]", 0, 0, 0},
      {R"({"places": 7})", 0, 0, 0},
      {R"({"places": {"Touch Fire": "here"}})", 0, 0, 0},
      // Out of range: the smallest thumb-sized control and a control that still shows.
      {R"({"places": {"Touch Fire": {"size": 1, "opacity": -3, "position": [1e30, "x"]}}})", 1, 118, 0.15f},
      {R"({"places": {"Touch Fire": {"size": 1e9, "opacity": 9, "corner": [7, -1]}}})", 1, 300, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    touch::StoredLayout layout = touch::StoredLayout::parse(c.text);
    EXPECT_FALSE(layout.leftHanded);
    ASSERT_EQ(layout.places.size(), c.places);
    if (!c.places) continue;
    const touch::ControlPlace& p = layout.places.begin()->second;
    EXPECT_EQ(p.size, c.size);
    EXPECT_FLOAT_EQ(p.opacity, c.opacity);
    EXPECT_LE(std::abs(p.position.x), 4000);
    EXPECT_TRUE((p.corner.x == 0 || p.corner.x == 1) && (p.corner.y == 0 || p.corner.y == 1));
  }
}

TEST(ControlLayout, AControlGrownAtTheScreensEdgeStaysWholeOnIt) {
  scenario::ScenarioHarness game;
  // JUMP, 118 across with its middle 64 from the right edge, is touched and grown to 300 where it is.
  ASSERT_EQ(game.run("wait 4.1\ntap ShowSettings\ntap ShowControls\ntapAt 0.95 0.4722\n"
                     "call ControlsEditor LayoutEditor.Resize 300\n"),
            0)
      << game.errors();
  engine::SceneObject* jump = game.engine().find("Touch Jump");
  ASSERT_NE(jump, nullptr);
  engine::ScreenRect r = jump->get<engine::RectTransform>()->screenRect();
  EXPECT_NEAR(r.width, 300, 1);
  EXPECT_NEAR(r.x + r.width, 1280, 1);
  EXPECT_NEAR(jump->findChild("Icon")->get<engine::RectTransform>()->screenRect().width, 300, 1);
}
