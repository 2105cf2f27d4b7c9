// The sniper autopilot's trigger finger and what its eyes can see.
#include <gtest/gtest.h>

#include <cmath>

#include "game/autopilot/SniperPilot.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/ScopeOverlay.h"
#include "support/Harness.h"

namespace {

using game::autopilot::ShotChance;
using game::autopilot::Sight;

// Laid through the scope on the chosen target's head, steady, loaded, nobody to spare about: the one
// case that fires.
ShotChance clearHeadShot() {
  // The fields not set here matter as well: the table below relies on headOnly starting true and
  // sparedNear starting false.
  ShotChance c;
  c.centre = Sight::TargetHead;
  c.chosen = true;
  // Well within the allowed 0.08 degrees. The last row of the table raises the miss to 0.09, just
  // past the limit, and expects no shot.
  c.missDegrees = 0.02f;
  c.allowDegrees = 0.08f;
  c.steady = true;
  c.loaded = true;
  c.scoped = true;
  return c;
}

// Each refusing row spoils one condition of a shot that would otherwise fire, so a failure points
// at the one rule that broke.
TEST(SniperTrigger, FiresOnlyWithTheCrosshairSteadyOnTheChosenTargetAndNobodyToSpareNear) {
  struct Case {
    const char* what;
    void (*change)(ShotChance&);
    bool fires;
  };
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
         // Both changes are needed: the row above aims at the body with headOnly left on and must
         // not fire.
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
    // Starts again from the firing case, so changes don't add up from row to row.
    ShotChance chance = clearHeadShot();
    c.change(chance);
    EXPECT_EQ(game::autopilot::shouldFire(chance), c.fires) << c.what;
  }
}

TEST(SniperSight, SeesTheWholeViewBareAndOnlyTheLensThroughTheScope) {
  harness::Harness h;
  engine::SceneObject& view = h.engine().createObject("View");
  auto& cam = view.add<engine::Camera>();
  cam.fieldOfView = 20;
  const auto& lens = h.engine().createObject("Scope").add<engine::ScopeOverlay>();
  // Half the screen is 640 by 360 pixels, which sets the edges the cases below are placed around.
  const engine::Vec2 screen{1280, 720};
  // Screen offsets from the middle, in pixels, to directions from the camera (which looks along +z).
  const float focal = 360 / std::tan(10 * 3.14159265f / 180);
  // Turns a pixel offset into a direction one unit deep. Half of the 20 degree view is 10 degrees
  // and spans 360 pixels, so the focal length is 360 / tan 10°, about 2042 pixels, and an offset
  // of 200 becomes about 0.098. The result is not of unit length.
  auto toward = [&](float x, float y) { return engine::Vec3{x / focal, y / focal, 1}; };
  // The point (200, 200) is about 283 pixels from the middle and must be inside the lens, while
  // 340 pixels up is outside it though still within the 360 of the view. Sideways, 580 is within
  // the 640 of the view and 660 is past it.
  struct Case {
    const char* what;
    engine::Vec3 dir;
    bool bare, scoped;
  } cases[] = {
      {"the middle", toward(0, 0), true, true},
      {"inside the lens off its axes", toward(200, 200), true, true},
      {"on the mask just above the lens", toward(0, 340), true, false},
      {"on the mask at the view's side", toward(580, 0), true, false},
      {"past the view's edge", toward(660, 0), false, false},
      {"behind the camera", {0, 0, -1}, false, false},
  };
  for (const Case& c : cases) {
    // A null overlay stands for the bare view, where the camera's edges are the limit; the next
    // line asks about the same direction through the lens.
    EXPECT_EQ(game::autopilot::shows(cam, screen, nullptr, c.dir), c.bare) << c.what;
    EXPECT_EQ(game::autopilot::shows(cam, screen, &lens, c.dir), c.scoped) << c.what;
  }
}

}  // namespace
