// A player made of code: it taps from the splash through the menus to one level and plays it,
// acting only through what a person has (the touch controls' stick, look drags a finger could
// make in a frame, the buttons, taps on the screen) and seeing only what a person sees (camera rays
// inside the view, the HUD's labels), with a person's reaction time and aim error.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"

namespace game::autopilot {

struct Level {
  enum class Kind { Commando, Sniper };
  Kind kind = Kind::Commando;
  std::string scene;  // "Smokefactory", "DustIndia" or "NightSniper"
  int index = 0;      // from 0

  // "Smokefactory:0" … "Smokefactory:14", "DustIndia:0" … "DustIndia:14", "NightSniper:0" …
  // "NightSniper:24"; empty for anything else.
  static std::optional<Level> parse(const std::string& text);
  std::string name() const { return scene + ":" + std::to_string(index); }
};

// How well it plays; the same on every level.
struct Skill {
  std::uint64_t seed = 1;
  float reactionSeconds = 0.3f;  // from first sight to the first move toward a target
  float aimErrorDegrees = 1.0f;  // how far off the first lay on a target is; it shrinks as the aim settles
  float settleRate = 2.5f;       // how fast that error shrinks while it tracks: e-folds a second
  float maxDragPixels = 40;      // the longest look drag in one frame

  static Skill expert() { return {}; }
  // A person's: slower to react and to turn, a few degrees off at first.
  static Skill novice() { return {1, 0.4f, 4.0f, 1.2f, 14}; }
  // "novice" or "expert"; empty for anything else.
  static std::optional<Skill> parse(const std::string& name);
};

struct Report {
  std::string level;
  bool won = false;
  double gameSeconds = 0;  // from the level's start to its end
  int shots = 0, hits = 0, headShots = 0;
  int kills = 0, companionKills = 0;  // enemies felled by the player and by the companion
  float damageTaken = 0;
  std::string why;  // how it ended
  // One row of the table: level, outcome, time, shots, hits, head shots, damage taken, kills by
  // the player and by the companion.
  std::string line() const;
  static std::string header();
};

// The stored settings of a player who has just reached the level: its unlock count, nothing else (an
// opening cut scene is sat through and tapped on). A count already higher stays.
void prepareSettings(engine::Settings& settings, const Level& level);

class Autopilot {
 public:
  Autopilot(engine::Engine& engine, Level level, Skill skill = {});
  ~Autopilot();

  // Plays from the running scene (the splash) until the level ends or `maxGameSeconds` of play pass,
  // stepping the engine one frame of `frameTime` at a time; `afterFrame` runs after each (drawing),
  // `beforeFrame` just before each, once the autopilot has made its moves (what the frame alone
  // costs is measured between the two).
  Report run(double maxGameSeconds, float frameTime = 1.0f / 60.0f,
             const std::function<void()>& afterFrame = {}, const std::function<void()>& beforeFrame = {});
  // One frame of that run, for a host that hands out the frames itself: false once the level has
  // ended (the engine is not stepped then); report() holds the outcome.
  bool advance(double maxGameSeconds, float frameTime = 1.0f / 60.0f, const std::function<void()>& afterFrame = {},
               const std::function<void()>& beforeFrame = {});
  const Report& report() const;

  // Ends a run once the engine has stepped `frame` frames, the level not won ("stopped").
  void stopAt(std::int64_t frame) { stopAt_ = frame; }

  // What it is doing, for a person watching: its phase, target and next path corner.
  std::string status() const;
  // Playing the level itself: past the menus and the opening cut scene, before the end.
  bool fighting() const;

 private:
  struct Mind;
  std::unique_ptr<Mind> mind_;
  std::optional<std::int64_t> stopAt_;
};

}  // namespace game::autopilot
