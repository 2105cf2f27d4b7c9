// The sniper missions' table (content/sniper_missions.json): the title, briefing and picture of each
// mission, in mission order. The hub's list and the mission scene both read this one table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"

namespace game {

struct SniperMission {
  std::string title;
  std::string briefing;
  // The sprite name of the mission's detail picture.
  std::string picture;
};

class SniperMissions : public engine::EngineService {
 public:
  explicit SniperMissions(std::vector<SniperMission> missions) : missions(std::move(missions)) {}
  std::vector<SniperMission> missions;
};

// Throws std::runtime_error naming the file and the entry at fault when it is missing or malformed.
std::vector<SniperMission> loadSniperMissions(const std::filesystem::path& file);

// The table's file in a content folder.
std::filesystem::path sniperMissionsFile(const std::filesystem::path& contentDir);

// Loads the content folder's table into the engine; a folder without one (a content folder with no
// sniper scenes) gives an empty table, a malformed one throws as loadSniperMissions does.
SniperMissions& addSniperMissions(engine::Engine& engine, const std::filesystem::path& contentDir);

// The table of the running game; empty when the engine has none.
const std::vector<SniperMission>& sniperMissions(const engine::Engine& engine);
// Mission `index` (from 0) of the table; null outside it.
const SniperMission* sniperMission(const engine::Engine& engine, long long index);

}  // namespace game
