// The front-end scenario fixture.
#include "scenarios/frontend/FrontendGame.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/UiScreen.h"

namespace frontendtest {

// The shipped scene files stay as they were copied. A map is replaced by writing a new file beside
// them and pointing its index entry at that file, so the maps named need not exist in the shipped
// content.
ContentWithMaps::ContentWithMaps(int objects, const std::vector<std::string>& maps) {
  fs::copy(kShipped, dir_.path(), fs::copy_options::recursive);
  nlohmann::json index;
  std::ifstream(dir_ / "scenes/index.json") >> index;
  for (const std::string& map : maps) {
    nlohmann::json scene = {{"scene", map}, {"objects", nlohmann::json::array()}};
    for (int i = 0; i < objects; ++i) scene["objects"].push_back({{"name", "Crate " + std::to_string(i)}});
    std::string file = "scenes/Stand-in" + map + ".json";
    std::ofstream(dir_ / file) << scene.dump();
    // This test must come before the assignment below, which creates the key. A map already listed
    // is taken to be in the build list and is not added twice.
    if (!index["scenes"].contains(map)) index["build"].push_back(map);
    index["scenes"][map] = file;
  }
  std::ofstream(dir_ / "scenes/index.json") << index.dump(2);
}

void FrontendGame::open(const std::string& scene) {
  engine().loadScene(scene);
  frames(1);
}

namespace {

// The root counts as below itself, and a null object is below nothing.
bool below(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

// Works in two passes: the first checks each button against the screen and the hit test and
// collects its rectangle, the second compares the collected rectangles in pairs. One button can
// add several faults.
std::vector<std::string> FrontendGame::layoutFaults(const engine::SceneObject* within, std::size_t* buttons) {
  auto& ui = engine::UiScreen::of(engine());
  std::vector<std::string> faults;
  std::vector<std::pair<engine::SceneObject*, engine::ScreenRect>> placed;
  ui.forEachInDrawOrder([&](engine::SceneObject& o, const engine::UiFrame& frame) {
    auto* button = o.get<engine::Button>();
    if (!button || !button->interactable || !frame.placed || (within && !below(&o, within))) return;
    engine::ScreenRect r = frame.onScreen();
    engine::Vec2 c = r.center();
    // The centre decides between the two faults. On a 1280 wide screen, a button from 1250 to 1300
    // has its centre at 1275 and is cut, while one from 1270 to 1320 has it at 1295 and is off the
    // screen.
    if (!(c.x > 0 && c.x < ui.width() && c.y > 0 && c.y < ui.height()))
      faults.push_back(o.name + " is off the screen");
    else if (r.x < 0 || r.y < 0 || r.x + r.width > ui.width() || r.y + r.height > ui.height())
      faults.push_back(o.name + " is cut by the screen's edge");
    // The hit may be a label or picture inside the button, so the search climbs to the nearest
    // object that is a button.
    engine::SceneObject* hit = ui.hitTest(c);
    while (hit && !hit->get<engine::Button>()) hit = hit->parent();
    // Returning here also leaves the locked button out of the overlap pass and out of the count.
    if (hit && hit->parent() == &o && hit->name == "Lock") return;  // a locked level keeps its presses
    if (hit != &o) faults.push_back(o.name + " is covered by " + (hit ? hit->name : "nothing"));
    placed.emplace_back(&o, r);
  });
  // Buttons side by side never overlap, so a finger near an edge can't press the neighbour.
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      auto [a, ra] = placed[i];
      auto [b, rb] = placed[j];
      // A button nested directly in another overlaps it by design.
      if (a->parent() == b || b->parent() == a) continue;
      // The comparisons are strict, so buttons that merely share an edge pass: one from 0 to 100
      // and the next from 100 to 200 do not overlap.
      if (ra.x < rb.x + rb.width && rb.x < ra.x + ra.width && ra.y < rb.y + rb.height && rb.y < ra.y + ra.height)
        faults.push_back(a->name + " overlaps " + b->name);
    }
  if (buttons) *buttons = placed.size();
  return faults;
}

std::vector<std::string> FrontendGame::sounds() {
  std::vector<std::string> out;
  auto* audio = engine::AudioSystem::of(engine());
  if (!audio) return out;
  // Music and sounds played by other objects are left out, so tests can compare the newest entries
  // with the click they expect.
  for (const auto& p : audio->plays())
    if (p.kind == engine::AudioSystem::PlayKind::OneShot && p.object == "SoundManager") out.push_back(p.clip);
  return out;
}

}  // namespace frontendtest
