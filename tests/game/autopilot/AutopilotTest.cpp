// The autopilot's levels by name and the one stored value it starts a level with.
#include <gtest/gtest.h>

#include "game/autopilot/Autopilot.h"
#include "game/core/Keys.h"
#include "support/Harness.h"

namespace {

using game::autopilot::Level;

// The upper limit depends on the map: Smokefactory takes 14 but not 15, NightSniper 24 but not 25.
// Indexes count from 0.
TEST(AutopilotLevels, NamesParseWithinEachMapsLevelsOnly) {
  struct Case {
    const char* text;
    bool ok;
    Level::Kind kind;
    int index;
  };
  // In the refused rows the kind and index are fillers that are never compared. Refusing "007"
  // leaves one spelling per level, which the round trip through name() relies on.
  const Case cases[] = {
      {"Smokefactory:0", true, Level::Kind::Commando, 0},
      {"Smokefactory:14", true, Level::Kind::Commando, 14},
      {"DustIndia:7", true, Level::Kind::Commando, 7},
      {"NightSniper:24", true, Level::Kind::Sniper, 24},
      {"Smokefactory:15", false, {}, 0},
      {"NightSniper:25", false, {}, 0},
      {"Smokefactory:-1", false, {}, 0},
      {"Smokefactory:", false, {}, 0},
      {"MainMenu:0", false, {}, 0},
      {"DustIndia:007", false, {}, 0},
      {"DustIndia:1x", false, {}, 0},
      {"NightSniper", false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto level = Level::parse(c.text);
    // Must be an ASSERT: the lines below dereference the level, which needs a value.
    ASSERT_EQ(level.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(level->kind, c.kind);
    EXPECT_EQ(level->index, c.index);
    EXPECT_EQ(level->name(), c.text);
  }
}

TEST(AutopilotLevels, ThePlayerWhoReachedALevelHasItsUnlockCountAndNothingElse) {
  using Ints = std::map<std::string, std::int32_t>;
  struct Case {
    const char* level;
    Ints ints;
  };
  // The commando maps store the level's index itself, each under its own key, while NightSniper
  // stores one more than the index: level 0 gives 1 and level 24 gives 25.
  const Case cases[] = {{"Smokefactory:0", {{game::keys::LevelInfo, 0}}},
                        {"Smokefactory:3", {{game::keys::LevelInfo, 3}}},
                        {"DustIndia:0", {{game::keys::Level1Info, 0}}},
                        {"DustIndia:14", {{game::keys::Level1Info, 14}}},
                        {"NightSniper:0", {{game::keys::levelIndex, 1}}},
                        {"NightSniper:24", {{game::keys::levelIndex, 25}}}};
  for (const Case& c : cases) {
    // A new harness for each row, so a key stored for one level can't show up in the next
    // comparison.
    harness::Harness h;
    game::autopilot::prepareSettings(h.settings(), *Level::parse(c.level));
    // Compares the complete map of integers, so one extra stored key fails the row.
    EXPECT_EQ(h.settings().values().ints, c.ints) << c.level;
    EXPECT_TRUE(h.settings().values().strings.empty());
  }
  // A player further on keeps what he has won; one behind is brought up to the level.
  harness::Harness h;
  // The larger number wins for each map separately: 9 stored against level 4 stays 9, and 2 stored
  // against level 5 becomes 5.
  h.settings().setInt(game::keys::LevelInfo, 9);
  h.settings().setInt(game::keys::Level1Info, 2);
  game::autopilot::prepareSettings(h.settings(), *Level::parse("Smokefactory:4"));
  game::autopilot::prepareSettings(h.settings(), *Level::parse("DustIndia:5"));
  EXPECT_EQ(h.settings().getInt(game::keys::LevelInfo), 9);
  EXPECT_EQ(h.settings().getInt(game::keys::Level1Info), 5);
}

}  // namespace
