// Looping tweened paths.
#include "game/ambient/Paths.h"

#include "platform/engine/Registry.h"
#include "platform/tween/Tween.h"

namespace game {

void startLeg(engine::SceneObject& object, const PathLeg& leg) {
  // The turn is immediate; only the position is tweened.
  object.transform.setEulerAngles(leg.facing);
  tween::moveTo(object,
                {.x = leg.x, .z = leg.z, .time = leg.seconds, .isLocal = true, .onComplete = leg.next});
}

// ---- ItweenEffect --------------------------------------------------------------------------------

void ItweenEffect::Spin() {
  tween::rotateTo(object(), {.y = 360.0f, .time = 0.7f, .onComplete = "onComplete"});
}

void ItweenEffect::onComplete() {
  // 360 and 0 degrees are the same heading, so this tween shows no movement and serves as the 0.7
  // s pause before Spin is called again.
  tween::rotateTo(object(), {.y = 0.0f, .time = 0.7f, .isLocal = true, .onComplete = "Spin"});
}

void ItweenEffect::describe(engine::Describe<ItweenEffect>& d) {
  // These names must match the onComplete texts above, since each tween starts the next by name. A
  // mismatch would stop the loop after one tween.
  d.op("Spin", &ItweenEffect::Spin).op("onComplete", &ItweenEffect::onComplete);
}

// ---- HeliCopterMove ------------------------------------------------------------------------------

void HeliCopterMove::MoveTo() { startLeg(object(), {{-90, 0, -45}, -113.0f, -162.0f, 60.0f, "MoveBack"}); }

// Each leg takes 60 s, so the helicopter is back where this leg ends every 120 s.
void HeliCopterMove::MoveBack() { startLeg(object(), {{-90, 0, 145}, 210.6f, 190.0f, 60.0f, "MoveTo"}); }

void HeliCopterMove::describe(engine::Describe<HeliCopterMove>& d) {
  d.op("MoveTo", &HeliCopterMove::MoveTo).op("MoveBack", &HeliCopterMove::MoveBack);
}

// ---- TriAngularMove ------------------------------------------------------------------------------

void TriAngularMove::MoveTo() { startLeg(object(), {{0, 145, 0}, -6.9f, 168.7f, 5.0f, "MoveBack"}); }

// The middle leg of three: MoveTo, MoveBack, MoveOn and then MoveTo again, 5 s each and 15 s a
// round. The object's starting place is not a corner, so only the first leg begins there.
void TriAngularMove::MoveBack() { startLeg(object(), {{0, -90, 0}, -104.6f, 167.0f, 5.0f, "MoveOn"}); }

void TriAngularMove::MoveOn() { startLeg(object(), {{0, 20, 0}, -85.49139f, 254.56076f, 5.0f, "MoveTo"}); }

void TriAngularMove::describe(engine::Describe<TriAngularMove>& d) {
  // All three must stay listed under these names, because each leg names its successor as text.
  d.op("MoveTo", &TriAngularMove::MoveTo)
      .op("MoveBack", &TriAngularMove::MoveBack)
      .op("MoveOn", &TriAngularMove::MoveOn);
}

}  // namespace game
