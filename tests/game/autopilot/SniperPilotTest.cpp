// The sniper autopilot's trigger finger.
#include <gtest/gtest.h>

#include "game/autopilot/SniperPilot.h"

namespace {

using game::autopilot::ShotChance;
using game::autopilot::Sight;

// Laid through the scope on the chosen target's head, steady, loaded, nobody to spare about: the one
// case that fires.
ShotChance clearHeadShot() {
  // headOnly and sparedNear keep their defaults. The cases below rely on that: a body shot is
  // refused until headOnly is cleared, and nobody to spare is near.
  ShotChance c;
  c.centre = Sight::TargetHead;
  c.chosen = true;
  // Inside the allowance of 0.08; the moving target case raises it to 0.09, just outside.
  c.missDegrees = 0.02f;
  c.allowDegrees = 0.08f;
  c.steady = true;
  c.loaded = true;
  c.scoped = true;
  return c;
}

TEST(SniperTrigger, FiresOnlyWithTheCrosshairSteadyOnTheChosenTargetAndNobodyToSpareNear) {
  struct Case {
    const char* what;
    void (*change)(ShotChance&);
    bool fires;
  };
  // A refused case breaks a single condition of the clear shot, so a failure points at the
  // condition that was lost. Keep to one change when adding a refusal.
  const Case cases[] = {
      {"a clear head shot", [](ShotChance&) {}, true},
      {"an innocent or officer under the crosshair", [](ShotChance& c) { c.centre = Sight::Spared; }, false},
      {"someone to spare just beside the aim point", [](ShotChance& c) { c.sparedNear = true; }, false},
      {"the head of another target than the chosen", [](ShotChance& c) { c.chosen = false; }, false},
      {"scenery under the crosshair", [](ShotChance& c) { c.centre = Sight::Scenery; }, false},
      {"the sky under the crosshair", [](ShotChance& c) { c.centre = Sight::Nothing; }, false},
      {"the body while only the head will do", [](ShotChance& c) { c.centre = Sight::Target; }, false},
      {"the body once it will do",
       [](ShotChance& c) {
         // Two changes are needed here, since the body alone is refused by the case above.
         c.centre = Sight::Target;
         c.headOnly = false;
       },
       true},
      {"the view still being dragged", [](ShotChance& c) { c.steady = false; }, false},
      {"the bolt not back yet", [](ShotChance& c) { c.loaded = false; }, false},
      {"the scope still down after the last shot", [](ShotChance& c) { c.scoped = false; }, false},
      {"the target moving off the crosshair by the next frame", [](ShotChance& c) { c.missDegrees = 0.09f; },
       false},
  };
  for (const Case& c : cases) {
    // Starts again from the clear shot, so one case's change cannot leak into the next.
    ShotChance chance = clearHeadShot();
    c.change(chance);
    EXPECT_EQ(game::autopilot::shouldFire(chance), c.fires) << c.what;
  }
}

}  // namespace
