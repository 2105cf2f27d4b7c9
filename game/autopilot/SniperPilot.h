// The autopilot's sniper: from the rooftop it studies the square through the scope, keeps what it
// has seen of each person, waits where a target is best left for a moment, and fires only with the
// crosshair steady on a target and nobody it must spare on the line. Its hands are a person's: the
// scope toggle, drags of the zoom slider, look drags and the fire button.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/autopilot/Autopilot.h"

namespace engine {
class Camera;
class ScopeOverlay;
}  // namespace engine

namespace game::autopilot {

// The taps from the main menu to the start of sniper mission `mission` (from 0): the sniper mode,
// the hub's mission list, the mission's button, on to the armoury and its play button, then the
// briefing's start (the last mission's intercepted message first).
std::deque<std::string> sniperMenuTaps(int mission);

// Whether a direction from the camera shows on a screen of `screen` pixels: inside the view and,
// with a scope's `lens` up, inside the lens rather than behind its black mask.
bool shows(const engine::Camera& cam, engine::Vec2 screen, const engine::ScopeOverlay* lens, engine::Vec3 dir);

// What a look along one ray meets first.
enum class Sight { Nothing, Scenery, Target, TargetHead, Spared };

// Everything the trigger finger weighs in one frame.
struct ShotChance {
  Sight centre = Sight::Nothing;  // under the crosshair, the chosen target's or another's
  bool chosen = false;            // what the crosshair is on belongs to the chosen target
  bool sparedNear = false;        // a ray just about the crosshair meets someone to spare first
  float missDegrees = 0;          // the crosshair's distance from the aim point in the next frame
  float allowDegrees = 0;         // how far off that may be and still hit
  bool steady = false;            // the view was not dragged this frame
  bool loaded = false;            // a bullet is in the rifle and the bolt is back
  bool scoped = false;            // the scope is up (each shot lowers it for a while)
  bool headOnly = true;           // a body shot is not good enough yet
};

// Fires or holds: only through the raised scope with the crosshair on the chosen target's head (or
// body, once allowed), steady, on the aim point, loaded, and nobody to spare under or beside it.
bool shouldFire(const ShotChance& chance);

class SniperPilot {
 public:
  using Swipe = std::function<void(engine::Vec2 from, engine::Vec2 to)>;
  SniperPilot(engine::Engine& engine, const Skill& skill, Swipe swipe);
  ~SniperPilot();

  struct Outcome {
    bool won = false;
    std::string why;
  };
  // One frame of the mission, from its start button on; the outcome once a mission panel shows.
  // It adds its hits and head shots to `report`.
  std::optional<Outcome> step(Report& report);

  // What it is doing, for a person watching.
  std::string status() const;

 private:
  struct Mind;
  std::unique_ptr<Mind> mind_;
};

}  // namespace game::autopilot
