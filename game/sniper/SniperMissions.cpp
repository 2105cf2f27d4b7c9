// Reading the sniper missions' table.
#include "game/sniper/SniperMissions.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/content/JsonFile.h"

namespace game {

namespace {

using nlohmann::json;

// Looks the key up without inserting it, and tests presence and type separately so the error says
// which went wrong. `where` carries the file and mission into the message. An empty string passes.
std::string text(const json& entry, const char* key, const std::string& where) {
  auto it = entry.find(key);
  if (it == entry.end()) throw std::runtime_error(where + ": '" + key + "' is missing");
  if (!it->is_string()) throw std::runtime_error(where + ": '" + key + "' is not a text");
  return it->get<std::string>();
}

}  // namespace

std::vector<SniperMission> loadSniperMissions(const std::filesystem::path& file) {
  json doc = engine::readContentJson(file, file.string());
  const std::string name = file.string();
  if (!doc.is_object()) throw std::runtime_error(name + ": expected an object");
  // An unknown key is an error, so a misspelling stops the load instead of being silently ignored.
  for (const auto& [key, value] : doc.items())
    if (key != "missions") throw std::runtime_error(name + ": unknown key " + engine::quote(key));
  auto list = doc.find("missions");
  if (list == doc.end() || !list->is_array() || list->empty())
    throw std::runtime_error(name + ": 'missions' must be a list of at least one mission");
  std::vector<SniperMission> missions;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    // Messages count missions from 1, while sniperMission() counts from 0: the entry at index 0 is
    // reported as "mission 1".
    const std::string where = name + ": mission " + std::to_string(i + 1);
    if (!entry.is_object()) throw std::runtime_error(where + ": expected an object");
    // Runs before the fields are read, so a misspelled "title" is reported as an unknown key, not
    // as a missing title.
    for (const auto& [key, value] : entry.items())
      if (key != "title" && key != "briefing" && key != "picture")
        throw std::runtime_error(where + ": unknown key '" + key + "'");
    missions.push_back({text(entry, "title", where), text(entry, "briefing", where),
                        text(entry, "picture", where)});
  }
  return missions;
}

std::filesystem::path sniperMissionsFile(const std::filesystem::path& contentDir) {
  return contentDir / "sniper_missions.json";
}

SniperMissions& addSniperMissions(engine::Engine& engine, const std::filesystem::path& contentDir) {
  std::filesystem::path file = sniperMissionsFile(contentDir);
  std::error_code ec;
  std::vector<SniperMission> missions;
  // With the error code overload, a path that cannot be examined counts as absent and leaves the
  // table empty instead of throwing.
  if (std::filesystem::exists(file, ec)) missions = loadSniperMissions(file);
  return engine.addService(std::make_unique<SniperMissions>(std::move(missions)));
}

const std::vector<SniperMission>& sniperMissions(const engine::Engine& engine) {
  // Static, so the reference returned when there is no table stays valid after the call.
  static const std::vector<SniperMission> none;
  const SniperMissions* table = engine.service<SniperMissions>();
  return table ? table->missions : none;
}

const SniperMission* sniperMission(const engine::Engine& engine, long long index) {
  const auto& missions = sniperMissions(engine);
  // With three missions, 0 to 2 pass while -1 and 3 give null. The sign is tested before the cast
  // to unsigned.
  if (index < 0 || static_cast<std::size_t>(index) >= missions.size()) return nullptr;
  return &missions[static_cast<std::size_t>(index)];
}

}  // namespace game
