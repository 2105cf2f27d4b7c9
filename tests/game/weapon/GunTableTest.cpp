// Reading the gun table: what a malformed one reports, and how labels read a gun.
#include "game/weapon/GunTable.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace {

// Writes the text as a table file in a fresh directory, loads it and returns what the load threw,
// or an empty string when it threw nothing. Only a std::runtime_error is turned into text; another
// exception type leaves the helper and fails the calling test.
std::string loadError(const std::string& text) {
  harness::TempDir dir;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the load reads the file.
  std::ofstream(dir / "guns.json") << text;
  try {
    game::GunTable::load(dir / "guns.json");
  } catch (const std::runtime_error& e) {
    // The directory's path is cut off the front so that the cases can compare against fixed text.
    // A message that doesn't start with the path is marked instead, so an exact comparison fails
    // on it.
    std::string message = e.what(), prefix = (dir / "guns.json").string() + ": ";
    return message.starts_with(prefix) ? message.substr(prefix.size()) : "unprefixed: " + message;
  }
  return "";
}

}  // namespace

TEST(GunTable, AMalformedTableNamesTheEntryAtFault) {
  // A valid entry to splice into larger tables: with it in front, the entry at fault is the second
  // one, reported as guns[1].
  const std::string rifle = R"({"slot": 3, "name": "RIFLE", "price": 10})";
  struct Case {
    // The whole file's text, and the message expected after the path; an empty error means that
    // the table must load.
    std::string text, error;
  };
  // The limit on a shot is inclusive: 15625 a pellet times 64 pellets is exactly 1000000 and
  // loads, while 20000 times 64 is 1280000 and is refused.
  const Case cases[] = {
      {R"({"guns": [)" + rifle + "]}", ""},
      {R"({"gun": []})", "'gun': unknown section"},
      {R"({"guns": [{"name": "RIFLE", "price": 0}]})", "guns[0].slot: expected a whole number from 0 to 1000"},
      {R"({"guns": [{"slot": 3, "name": "", "price": 0}]})", "guns[0].name: expected a name"},
      {R"({"guns": [{"slot": 3, "name": "RIFLE", "price": -5}]})",
       "guns[0].price: expected a whole number from 0 to 1000000000"},
      {R"({"guns": [)" + rifle + ", " + rifle + "]}", "guns[1].slot: slot 3 is listed twice"},
      {R"({"guns": [)" + rifle + R"(, {"slot": 4, "name": "RIFLE", "price": 1}]})",
       "guns[1].name: 'RIFLE' is listed twice"},
      {R"({"guns": [{"slot": 3, "name": "RIFLE", "price": 0, "fields": {"damge": 3}}]})",
       "guns[0].fields.damge: unknown field"},
      {R"({"guns": [{"slot": 3, "name": "RIFLE", "price": 0, "fields": {"damage": "lots"}}]})",
       "guns[0].fields.damage: expected an integer, got string"},
      {R"({"guns": [{"slot": 3, "name": "RIFLE", "price": 0, "fields": {"weaponNumber": 4}}]})",
       "guns[0].fields.weaponNumber: not a gun's own value"},
      {R"({"guns": [{"slot": 3, "name": "RIFLE", "price": 0, "fields": {"weaponMesh": "#m"}}]})",
       "guns[0].fields.weaponMesh: references have no meaning here"},
      {R"({"guns": [{"slot": 3, "name": "RIFLE", "price": 0, "colour": 1}]})", "guns[0].colour: unknown key"},
      // Damage times pellets once passed the int range.
      {R"({"guns": [{"slot": 3, "name": "GUN", "price": 0, "fields": {"damage": 1000000000, "projectileCount": 8}}]})",
       "guns[0].fields.damage: 1000000000 a pellet, 8000000000 a shot; a shot does from 0 to 1000000"},
      {R"({"guns": [{"slot": 3, "name": "GUN", "price": 0, "fields": {"damage": 20000, "projectileCount": 64}}]})",
       "guns[0].fields.damage: 20000 a pellet, 1280000 a shot; a shot does from 0 to 1000000"},
      {R"({"guns": [{"slot": 3, "name": "GUN", "price": 0, "fields": {"damage": -1}}]})",
       "guns[0].fields.damage: -1 a pellet, -1 a shot; a shot does from 0 to 1000000"},
      {R"({"guns": [{"slot": 3, "name": "GUN", "price": 0, "fields": {"projectileCount": 65}}]})",
       "guns[0].fields.projectileCount: expected a whole number from 1 to 64"},
      {R"({"guns": [{"slot": 3, "name": "GUN", "price": 0, "fields": {"projectileCount": 0}}]})",
       "guns[0].fields.projectileCount: expected a whole number from 1 to 64"},
      {R"({"guns": [{"slot": 3, "name": "GUN", "price": 0, "fields": {"damage": 15625, "projectileCount": 64}}]})", ""},
      {"{\"guns\": [", "unprefixed"},
  };
  for (const Case& c : cases) {
    std::string got = loadError(c.text);
    // For the cut-off JSON the word is a marker, not the expected text: any message will do, so
    // the parser's wording isn't pinned down.
    if (c.error == "unprefixed")
      EXPECT_FALSE(got.empty()) << c.text;
    else
      EXPECT_EQ(got, c.error) << c.text;
  }
}

TEST(GunTable, LabelsRateAWholeShotInRoundNumbers) {
  harness::TempDir dir;
  std::ofstream(dir / "guns.json") << R"({"guns": [{"slot": 17, "name": "SHOTGUN", "price": 450, "fields":
    {"damage": 14, "projectileCount": 8, "range": 40.4, "fireRate": 0.7, "bulletsPerClip": 8}}]})";
  game::GunTable table = game::GunTable::load(dir / "guns.json");
  // Asserted, not just expected, because the label below dereferences the result.
  ASSERT_NE(table.find(17), nullptr);
  EXPECT_EQ(table.find(3), nullptr);
  EXPECT_EQ(game::GunTable::label(*table.find(17), "{name}: {damage} dmg, {range} m, {rate}/min, {magazine} for {price}"),
            "SHOTGUN: 112 dmg, 40 m, 86/min, 8 for 450");
}
