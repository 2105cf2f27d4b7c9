// game-check: loads every scene and template of the content and reports what is wrong with them, one
// error a line. Exits 0 when the content is clean, 1 when it isn't, 2 on flags it can't use.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Registration.h"
#include "game/ads/AdContent.h"
#include "game/commando/LevelCheck.h"
#include "game/sniper/SniperCheck.h"
#include "game/sniper/SniperMissions.h"
#include "game/weapon/GunTable.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/content/ContentCheck.h"
#include "platform/engine/content/SceneIndex.h"

// Whether the build list names a scene that reads the sniper missions' table; an unreadable index is
// already one of checkContent's errors.
static bool hasSniperScenes(const std::filesystem::path& dir) {
  try {
    for (const std::string& scene : engine::SceneIndex::read(dir).build)
      if (scene == "gunSelection" || scene == "NightSniper") return true;
  } catch (const std::exception&) {
  }
  return false;
}

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  bool help = false;
  std::optional<fs::path> content;
  engine::CommandLine cl("game-check");
  cl.flag("--help", "show this help and exit", help);
  cl.option("--content", "DIR", "a directory", "check the content in DIR instead of the game's own",
            [&content](const std::string& value) {
              std::error_code ec;
              if (!fs::is_directory(value, ec)) return false;
              content = value;
              return true;
            });
  if (auto error = cl.parse(std::vector<std::string>(argv + 1, argv + argc))) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return 2;
  }
  if (help) {
    std::fputs(cl.help().c_str(), stdout);
    return 0;
  }

  engine::Engine engine;
  game::registerAll(engine.registry());
  fs::path dir = content.value_or(engine::defaultContentDir());
  const engine::SceneCheck checks[] = {game::checkLevels, game::checkSniperMissions};
  auto errors = engine::checkContent(engine, dir, checks);
  // The game's own data files beside the scenes, read as the game reads them; their errors name the
  // file first.
  auto checkTable = [&errors](const fs::path& file, const std::function<void()>& load) {
    try {
      load();
    } catch (const std::runtime_error& e) {
      std::string message = e.what(), prefix = file.string() + ": ";
      if (message.starts_with(prefix)) message.erase(0, prefix.size());
      errors.emplace_back(engine::ContentPlace{file.string(), {}, {}, {}}, message);
    }
  };
  fs::path ads = dir / "ads.json";
  checkTable(ads, [&ads] { game::loadAdContent(ads); });
  fs::path guns = dir / "guns.json";
  checkTable(guns, [&guns] { game::GunTable::load(guns); });
  fs::path missions = game::sniperMissionsFile(dir);
  std::error_code ec;
  if (fs::exists(missions, ec) || hasSniperScenes(dir))
    checkTable(missions, [&missions] { game::loadSniperMissions(missions); });
  for (const auto& e : errors) std::puts(e.what());
  std::fprintf(stderr, "game-check: %s: %zu error%s\n", dir.string().c_str(), errors.size(),
               errors.size() == 1 ? "" : "s");
  return errors.empty() ? 0 : 1;
}
