// The sniper missions' table: the shipped one, and a clear error for each way a table can be wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "game/sniper/SniperMissions.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Loads mission tables and checks either their contents or the error they cause. loadError()
// writes the given text to a file in a temporary folder, loads it and hands back the exception's
// message. It catches std::runtime_error and what derives from it; an exception of another type
// gets out and fails the test.
std::string loadError(const std::string& json) {
  harness::TempDir dir;
  std::ofstream(dir / "sniper_missions.json") << json;
  try {
    game::loadSniperMissions(dir / "sniper_missions.json");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(SniperMissions, TheShippedTableHasTwentyFiveMissionsInOrder) {
  auto missions = game::loadSniperMissions(fs::path(GAME_SOURCE_DIR) / "content/sniper_missions.json");
  // This stops the test on a wrong count, so the first mission isn't read from an empty list.
  ASSERT_EQ(missions.size(), 25u);
  EXPECT_EQ(missions[0].briefing, "Eliminate the enemy agent before he gives the enemy our important secrets.");
  for (std::size_t i = 0; i < missions.size(); ++i) {
    EXPECT_FALSE(missions[i].title.empty()) << i;
    EXPECT_FALSE(missions[i].briefing.empty()) << i;
    // Picture numbers count from 1 and have two digits: index 8 gives "sniper/mission09" and index
    // 9 gives "sniper/mission10".
    EXPECT_EQ(missions[i].picture, "sniper/mission" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1));
  }
}

TEST(SniperMissions, AWrongTableIsRefusedNamingTheMission) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Missions are numbered from 1 in the messages, so the second entry without a picture is
  // "mission 2". A misspelt top-level key is reported as unknown, and a table cut off in the
  // middle as a parse error.
  const Case cases[] = {
      {R"({"missions": [{"title": "A", "briefing": "B", "picture": "p"}, {"title": "A", "briefing": "B"}]})",
       "mission 2: 'picture' is missing"},
      {R"({"missions": [{"title": 3, "briefing": "B", "picture": "p"}]})", "mission 1: 'title' is not a text"},
      {R"({"missions": [{"title": "A", "briefing": "B", "picture": "p", "bullets": 4}]})",
       "mission 1: unknown key 'bullets'"},
      {R"({"missions": []})", "'missions' must be a list of at least one mission"},
      {R"({"mission": []})", "unknown key 'mission'"},
      {R"({"missions": [)", "expected a value, found the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The text is searched for within the message, which may say more, such as the file's name.
    EXPECT_NE(loadError(c.json).find(c.error), std::string::npos) << loadError(c.json);
  }
  EXPECT_NE(loadError("").find("sniper_missions.json"), std::string::npos);
}
