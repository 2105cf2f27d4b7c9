// A script over a scene file: the loader fills rects and bindings, taps and swipes reach them.
#include <gtest/gtest.h>

#include <fstream>

#include "scenarios/ScenarioHarness.h"
#include "support/TempDir.h"

TEST(SceneFileScript, TapsAndSwipesReachWhatTheSceneFileBinds) {
  harness::TempDir content;
  std::filesystem::create_directories(content / "scenes");
  // These files come from the game's own content directory. Only the scene index and the menu are
  // written by the test, so the scene stays small and its positions known.
  for (const char* shared : {"app.json", "sounds.json", "ads.json", "guns.json"})
    std::filesystem::copy_file(std::filesystem::path(GAME_SOURCE_DIR) / "content" / shared, content / shared);
  std::ofstream(content / "scenes/index.json")
      << R"({ "build": ["Menu"], "scenes": { "Menu": "scenes/Menu.json" } })";
  // The tap at (0.5, 0.3) meets the middle of Play, whose two bindings run from one click: the
  // slider goes to 0.25 and Name takes the focus that the type command needs. Volume stretches
  // over the full width with a size of (0, 20), so a swipe at 0.01 of the height runs along it and
  // ends at 0.9. That press lands outside Name, which loses its focus.
  std::ofstream(content / "scenes/Menu.json") << R"({ "scene": "Menu", "objects": [
    { "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
      { "name": "Play", "rect": { "anchor": [0.5, 0.3], "size": [320, 72] },
        "components": [
          { "type": "Image" },
          { "type": "Button", "fields": { "onClick": [
            { "target": "#volume:Slider", "op": "setValue", "arg": 0.25 },
            { "target": "#name", "op": "focus" } ] } } ],
        "children": [{ "name": "Label", "components": [{ "type": "Text", "fields": { "text": "PLAY" } }] }] },
      { "name": "Volume", "id": "volume", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 20] },
        "components": [{ "type": "Slider" }] },
      { "name": "Name", "id": "name", "rect": { "anchor": [0.5, 0.8] }, "components": [{ "type": "InputField" }] } ] } ] })";

  scenario::ScenarioHarness game(content.path());
  EXPECT_EQ(game.run(R"(expect scene Menu
expect field Volume RectTransform.sizeDelta (0, 20)
tapAt 0.5 0.3
expect field Volume Slider.value 0.25
type Ann
expect field Name InputField.text Ann
swipe 0.1 0.01 0.9 0.01 0.1
expect field Volume Slider.value 0.9
expect field Name InputField.focused false
)"),
            0)
      << game.errors();
}
