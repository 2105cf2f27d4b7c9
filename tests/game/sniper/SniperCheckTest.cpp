// game-check on copies of the shipped sniper scene: a target hidden behind a wall, one outside its
// mission's look limits, a walker walled off from its goal, and kill cameras that would end in a
// solid or look at a wall, where a target stands or along its way, are each reported by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunGame.h"
#include "support/SceneJson.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using harness::wallObject;
using nlohmann::json;

// Runs game-check on edited copies of the content folder and looks for one error in its output. A
// case gets the whole scene and its Missions object, so it can put up walls or change a
// controller's fields. named() searches a single list without going deeper and returns a pointer
// into the document, so an edit through it changes the scene that is written back. Adding to a
// list can move its elements, so such a pointer shouldn't be kept across a push_back on the same
// list.
json* named(json& list, const std::string& name) {
  for (json& o : list)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

}  // namespace

TEST(SniperCheck, ReportsAHiddenTargetOneOutsideTheLimitsAndAWalledInWalker) {
  struct Case {
    const char* what;
    std::function<void(json& scene, json& missions)> change;
    const char* error;
  };
  const Case cases[] = {
      {"behind a wall",
       [](json&, json& missions) {
         // Mission 1's square: the agent stands at (-6, 0, 0); the wall stands between him and the tower.
         (*named(missions["children"], "Mission 1"))["children"].push_back(
             wallObject("Screen", {-10, 8, 0}, {1, 16, 30}));
       },
       "Missions/Mission 1/Agent': can't be seen from the start position of mission 1"},
      {"outside the limits",
       [](json& scene, json&) {
         json& manager = *named(scene["objects"], "SniperController");
         for (json& c : manager["components"])
           if (c["type"] == "gamePlayManager")
             c["fields"]["maximumX"][0] = c["fields"]["minimumX"][0].get<double>() + 1;
       },
       "Missions/Mission 1/Agent': lies at a yaw of"},
      {"walled in",
       [](json&, json& missions) {
         json& m = (*named(missions["children"], "Mission 3"))["children"];
         json goal = (*named(m, "Goal Courier"))["position"];
         double x = goal[0], z = goal[2];
         for (auto [name, dx, dz, sx, sz] : {std::tuple{"Pen N", 0.0, 2.0, 4.4, 0.4},
                                             {"Pen S", 0.0, -2.0, 4.4, 0.4},
                                             {"Pen E", 2.0, 0.0, 0.4, 4.4},
                                             {"Pen W", -2.0, 0.0, 0.4, 4.4}})
           m.push_back(wallObject(name, {x + dx, 1.5, z + dz}, {sx, 3, sz}));
       },
       "Missions/Mission 3/Courier': can't walk to 'Missions/Mission 3/Goal Courier'"},
      // The kill camera ends 4 m above and 4 m along +z of the part that was hit.
      {"a kill camera in a solid",
       [](json&, json& missions) {
         (*named(missions["children"], "Mission 1"))["children"].push_back(
             wallObject("Canopy", {-6, 5.3, 4}, {2, 2, 2}));
       },
       "Missions/Mission 1/Agent': the kill camera of mission 1 ends inside a solid"},
      {"a kill camera that looks at a slab",
       [](json&, json& missions) {
         (*named(missions["children"], "Mission 1"))["children"].push_back(
             wallObject("Slab", {-6, 3.7, 2}, {3, 0.2, 3}));
       },
       "Missions/Mission 1/Agent': the kill camera of mission 1 can't see the head"},
      {"a kill camera in a solid halfway along a walker's way",
       [](json&, json& missions) {
         (*named(missions["children"], "Mission 3"))["children"].push_back(
             wallObject("Sign", {4, 5.3, 4}, {2, 2, 2}));
       },
       "Missions/Mission 3/Courier': the kill camera of mission 3 ends inside a solid"},
  };
  const fs::path shipped = fs::path(GAME_SOURCE_DIR) / "content";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::TempDir dir;
    fs::copy(shipped, dir.path(), fs::copy_options::recursive);
    const fs::path file = dir / "scenes/NightSniper.json";
    json scene = json::parse(std::ifstream(file));
    json* missions = named(scene["objects"], "Missions");
    ASSERT_TRUE(missions);
    c.change(scene, *missions);
    std::ofstream(file) << scene.dump(1);

    auto [exitCode, out] = harness::runGameCheck("--content " + dir.path().string());
    EXPECT_EQ(exitCode, 1) << out;
    EXPECT_NE(out.find(file.string() + ": object '" + c.error), std::string::npos) << out;
  }
}
