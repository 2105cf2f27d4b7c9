// game-check on copies of a shipped map: an enemy inside a wall, one walled in where nobody can walk
// to it, and a beat that leads into a pen are each reported by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunGame.h"
#include "support/SceneJson.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using harness::wallObject;
using nlohmann::json;

json& childNamed(json& o, const std::string& name) {
  for (json& c : o["children"])
    if (c.value("name", "") == name) return c;
  throw std::runtime_error("no child " + name);
}

// The first enemy of the group standing on the ground at a post of its own, or walking a beat.
const json& groundPost(json& group, bool walking) {
  for (const json& e : group["children"])
    if (e["position"][1] == 0 && e.contains("children") == walking) return e;
  throw std::runtime_error("no such enemy on the ground");
}

json pen(const json& at) {
  double x = at[0], z = at[2];
  return json::array({wallObject("Pen N", {x, 1.5, z + 3}, {6.4, 3, 0.4}),
                      wallObject("Pen S", {x, 1.5, z - 3}, {6.4, 3, 0.4}),
                      wallObject("Pen E", {x + 3, 1.5, z}, {0.4, 3, 6.4}),
                      wallObject("Pen W", {x - 3, 1.5, z}, {0.4, 3, 6.4})});
}

}  // namespace

TEST(LevelCheck, ReportsEnemiesInsideWallsOrOutOfReachAndBeatsThatCantBeWalked) {
  struct Case {
    const char* what;
    bool walking;  // the enemy walks a beat; the walls go round the far end of it
    json (*walls)(const json& at);
    const char* error;
  };
  const Case cases[] = {
      {"inside a wall", false,
       [](const json& at) {
         return json::array({wallObject("Test Wall", at, {3, 3, 3})});
       },
       "': sinks "},
      {"walled in", false, pen, "': can't be reached on foot from 'Gameplay/Spawnpoints/Spawnpoint3'"},
      {"a beat into a pen", true, pen,
       "/Patrol', component 'NpcPatrol', field 'points': point 1 can't be walked to"},
  };
  const fs::path shipped = fs::path(GAME_SOURCE_DIR) / "content";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::TempDir dir;
    fs::copy(shipped, dir.path(), fs::copy_options::recursive);
    const fs::path map = dir / "scenes/DustIndia.json";
    json scene = json::parse(std::ifstream(map));
    json& gameplay = scene["objects"][1];
    ASSERT_EQ(gameplay["name"], "Gameplay");
    // The walls stand on the ground where the enemy is, its feet at y = 0.
    const json& enemy = groundPost(childNamed(childNamed(gameplay, "Levels"), "Level3"), c.walking);
    json at = c.walking ? enemy["children"][0]["components"][0]["fields"]["points"][1] : enemy["position"];
    at[1] = 1.5;
    for (const json& w : c.walls(at)) scene["objects"].push_back(w);
    std::ofstream(map) << scene.dump(1);

    auto [exitCode, out] = harness::runGameCheck("--content " + dir.path().string());
    EXPECT_EQ(exitCode, 1) << out;
    const std::string line =
        map.string() + ": object 'Gameplay/Levels/Level3/" + enemy["name"].get<std::string>() + c.error;
    EXPECT_NE(out.find(line), std::string::npos) << out;
  }
}
