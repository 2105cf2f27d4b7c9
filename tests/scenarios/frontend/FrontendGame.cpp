// The front-end scenario fixture.
#include "scenarios/frontend/FrontendGame.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/audio/AudioSystem.h"

namespace frontendtest {

ContentWithMaps::ContentWithMaps(int objects) {
  fs::copy(kShipped, dir_.path(), fs::copy_options::recursive);
  nlohmann::json index;
  std::ifstream(dir_ / "scenes/index.json") >> index;
  for (const char* map : {"Smokefactory", "DustIndia"}) {
    nlohmann::json scene = {{"scene", map}, {"objects", nlohmann::json::array()}};
    for (int i = 0; i < objects; ++i) scene["objects"].push_back({{"name", "Crate " + std::to_string(i)}});
    std::string file = std::string("scenes/Stand-in") + map + ".json";
    std::ofstream(dir_ / file) << scene.dump();
    if (!index["scenes"].contains(map)) index["build"].push_back(map);
    index["scenes"][map] = file;
  }
  std::ofstream(dir_ / "scenes/index.json") << index.dump(2);
}

void FrontendGame::open(const std::string& scene) {
  engine().loadScene(scene);
  frames(1);
}

std::vector<std::string> FrontendGame::sounds() {
  std::vector<std::string> out;
  auto* audio = engine::AudioSystem::of(engine());
  if (!audio) return out;
  for (const auto& p : audio->plays())
    if (p.kind == engine::AudioSystem::PlayKind::OneShot && p.object == "SoundManager") out.push_back(p.clip);
  return out;
}

}  // namespace frontendtest
