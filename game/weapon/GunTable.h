// The gun table (content/guns.json): every weapon's slot, name, price and stats in one place. The
// rig's weapons take their stats from it as they are created, and the gun screens name, rate and
// price each gun from the entry of the slot they store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineService.h"

namespace game {

class WeaponBehavior;

// A gun's stats past these are refused: a shot's damage (every pellet's together) and its pellets,
// each of which casts its own rays.
constexpr std::int64_t kMaxShotDamage = 1'000'000;
constexpr int kMaxPellets = 64;

struct Gun {
  int slot = 0;
  std::string name;
  int price = 0;
  nlohmann::json fields;  // WeaponBehavior fields, as a scene writes them
  // What the fields make of a weapon, for the screens.
  int damage = 0;  // of a whole shot: every pellet
  float range = 0;
  int rate = 0;  // shots a minute
  int magazine = 0;
};

class GunTable : public engine::EngineService {
 public:
  // Throws std::runtime_error naming the file and the entry at fault when it is missing or malformed.
  static GunTable load(const std::filesystem::path& file);
  // The engine's table; null when none was added (fixtures that build their own weapons).
  static const GunTable* of(engine::Engine& engine);

  const std::vector<Gun>& guns() const { return guns_; }
  const Gun* find(int slot) const;
  // Sets the weapon's fields from the gun's entry and fills its magazine.
  void apply(const Gun& gun, WeaponBehavior& weapon) const;
  // `format` with {name}, {price}, {damage}, {range}, {rate} and {magazine} replaced by the gun's.
  static std::string label(const Gun& gun, const std::string& format);
  // The gun's picture for the UI: "gun_" and its name in lower case, each run of other characters
  // one "_" ("REVOLVER 44": "gun_revolver_44"), as the art generator names it.
  static std::string pictureOf(const Gun& gun);

 private:
  std::vector<Gun> guns_;
  engine::TypeInfo weaponType_;
};

// Loads <contentDir>/guns.json into the engine.
GunTable& addGunTable(engine::Engine& engine, const std::filesystem::path& contentDir);

// Put first on a weapon object of the rig: at creation the weapon beside it takes the gun table's
// entry for its slot (`weaponNumber`).
class GunSpec : public engine::Component {
 public:
  void onCreate() override;
  static void describe(engine::Describe<GunSpec>&) {}
};

}  // namespace game
