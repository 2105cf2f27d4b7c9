// Reading the gun table and handing its entries to weapons and labels.
#include "game/weapon/GunTable.h"

#include <cctype>

#include <cmath>
#include <set>
#include <stdexcept>

#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/Saturate.h"
#include "platform/engine/content/DataFields.h"
#include "platform/engine/content/JsonFile.h"

namespace game {

namespace {

using nlohmann::json;

// Set by the rig and the pickups, never by the table: a slot is where a gun is, and carrying it is
// the player's business.
const std::set<std::string> kNotInTable = {"weaponNumber", "haveWeapon"};

// Loads the gun table from JSON, refuses malformed entries and serves the rest to weapons and
// screens. load describes the fields of WeaponBehavior once, then has readGun check each entry and
// try its fields on a throwaway weapon, which yields the figures for the labels. addGunTable
// registers the table with the engine, where GunSpec looks up the entry for its weapon's slot and
// applies it. The table must be added before the rig's weapons are created, or they keep their own
// values.
Gun readGun(const json& entry, const engine::TypeInfo& type, std::size_t index) {
  std::string where = "guns[" + std::to_string(index) + "]";
  if (!entry.is_object()) throw std::runtime_error(where + ": not an object");
  // Unknown keys are errors, so a misspelt "price" is reported by name instead of being passed
  // over.
  for (const auto& [key, value] : entry.items())
    if (key != "slot" && key != "name" && key != "price" && key != "fields")
      throw std::runtime_error(where + "." + key + ": unknown key");
  Gun gun;
  auto slot = entry.find("slot");
  // The range is tested on the JSON number before the conversion to int, so a value too large for
  // an int is refused and not narrowed.
  if (slot == entry.end() || !slot->is_number_integer() || *slot < 0 || *slot > 1000)
    throw std::runtime_error(where + ".slot: expected a whole number from 0 to 1000");
  gun.slot = slot->get<int>();
  auto name = entry.find("name");
  if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
    throw std::runtime_error(where + ".name: expected a name");
  gun.name = name->get<std::string>();
  auto price = entry.find("price");
  if (price == entry.end() || !price->is_number_integer() || *price < 0 || *price > 1000000000)
    throw std::runtime_error(where + ".price: expected a whole number from 0 to 1000000000");
  gun.price = price->get<int>();
  // An entry without fields gets an empty object, and its figures then come from the class
  // defaults, such as damage 10 and a magazine of 30.
  gun.fields = entry.value("fields", json::object());
  for (const auto& [key, value] : gun.fields.items())
    if (kNotInTable.count(key)) throw std::runtime_error(where + ".fields." + key + ": not a gun's own value");
  WeaponBehavior scratch;
  // Uses the same reader as apply, so fields it rejects stop the load and not a weapon's creation
  // in the middle of play.
  engine::readDataFields(scratch, type, gun.fields, where + ".fields");
  if (scratch.projectileCount < 1 || scratch.projectileCount > kMaxPellets)
    throw std::runtime_error(where + ".fields.projectileCount: expected a whole number from 1 to " +
                             std::to_string(kMaxPellets));
  // In a wider type: the product of two ints can pass the int range.
  std::int64_t shot = std::int64_t{scratch.damage} * scratch.projectileCount;
  if (scratch.damage < 0 || shot > kMaxShotDamage)
    throw std::runtime_error(where + ".fields.damage: " + std::to_string(scratch.damage) + " a pellet, " +
                             std::to_string(shot) + " a shot; a shot does from 0 to " +
                             std::to_string(kMaxShotDamage));
  // Fits an int, as the check above caps it at kMaxShotDamage. A damage of 12 with 8 pellets is
  // stored as 96.
  gun.damage = static_cast<int>(shot);
  gun.range = scratch.range;
  // fireRate is the seconds between shots: 0.097 gives 618.6, stored as 619 a minute. Zero or less
  // gives 0 and avoids the division.
  gun.rate = scratch.fireRate > 0 ? engine::toInt(std::round(60.0f / scratch.fireRate)) : 0;
  gun.magazine = scratch.bulletsPerClip;
  return gun;
}

void replaceAll(std::string& text, const std::string& key, const std::string& value) {
  // The search resumes after the inserted value, so a value that contains the key cannot loop
  // forever.
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
}

}  // namespace

GunTable GunTable::load(const std::filesystem::path& file) {
  json doc = engine::readContentJson(file, file.string());
  GunTable table;
  engine::Describe<WeaponBehavior> describe(table.weaponType_);
  // Has to come before the entries are read: readGun needs this type description now, and apply
  // needs it later.
  WeaponBehavior::describe(describe);
  try {
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    for (const auto& [key, value] : doc.items())
      if (key != "guns") throw std::runtime_error(engine::quote(key) + ": unknown section");
    auto guns = doc.find("guns");
    if (guns == doc.end() || !guns->is_array()) throw std::runtime_error("'guns': expected a list");
    std::set<int> slots;
    std::set<std::string> names;
    for (std::size_t i = 0; i < guns->size(); ++i) {
      Gun gun = readGun((*guns)[i], table.weaponType_, i);
      std::string where = "guns[" + std::to_string(i) + "]";
      // find returns the first entry with a slot, so a second one could never be reached; it is
      // refused here.
      if (!slots.insert(gun.slot).second)
        throw std::runtime_error(where + ".slot: slot " + std::to_string(gun.slot) + " is listed twice");
      if (!names.insert(gun.name).second)
        throw std::runtime_error(where + ".name: '" + gun.name + "' is listed twice");
      table.guns_.push_back(std::move(gun));
    }
  } catch (const std::exception& e) {
    // Puts the file in front of the entry's own message, so the error names both.
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  return table;
}

const GunTable* GunTable::of(engine::Engine& engine) { return engine.service<GunTable>(); }

// Returns null for a slot that is not listed. The pointer leads into the table's own list, so it
// must not outlive the table.
const Gun* GunTable::find(int slot) const {
  for (const Gun& g : guns_)
    if (g.slot == slot) return &g;
  return nullptr;
}

void GunTable::apply(const Gun& gun, WeaponBehavior& weapon) const {
  engine::readDataFields(weapon, weaponType_, gun.fields, gun.name);
  // Must follow the field read, which may change bulletsPerClip; done earlier, it would fill the
  // magazine to the old size.
  weapon.bulletsLeft = weapon.bulletsPerClip;
}

std::string GunTable::pictureOf(const Gun& gun) {
  std::string out = "gun_";
  bool gap = false;
  // Unsigned, because std::isalnum is undefined for negative char values.
  for (unsigned char c : gun.name) {
    if (std::isalnum(c)) {
      // The prefix is 4 characters long, so leading punctuation adds no second underscore. A gap
      // is written only when another letter or digit follows, which drops trailing ones: "AK-47
      // (S)" becomes "gun_ak_47_s".
      if (gap && out.size() > 4) out.push_back('_');
      out.push_back(static_cast<char>(std::tolower(c)));
      gap = false;
    } else {
      gap = true;
    }
  }
  return out;
}

std::string GunTable::label(const Gun& gun, const std::string& format) {
  std::string text = format;
  replaceAll(text, "{name}", gun.name);
  replaceAll(text, "{price}", std::to_string(gun.price));
  replaceAll(text, "{damage}", std::to_string(gun.damage));
  replaceAll(text, "{range}", std::to_string(engine::toInt(std::round(gun.range))));
  replaceAll(text, "{rate}", std::to_string(gun.rate));
  replaceAll(text, "{magazine}", std::to_string(gun.magazine));
  return text;
}

GunTable& addGunTable(engine::Engine& engine, const std::filesystem::path& contentDir) {
  return engine.addService(std::make_unique<GunTable>(GunTable::load(contentDir / "guns.json")));
}

void GunSpec::onCreate() {
  auto* weapon = get<WeaponBehavior>();
  const GunTable* table = GunTable::of(engine());
  // Without a weapon beside it or a table in the engine, nothing is changed or logged.
  if (!weapon || !table) return;
  if (const Gun* gun = table->find(weapon->weaponNumber))
    table->apply(*gun, *weapon);
  else
    engine().log().info("GunSpec on '" + object().name + "': no gun in slot " +
                        std::to_string(weapon->weaponNumber) + " of the gun table");
}

}  // namespace game
