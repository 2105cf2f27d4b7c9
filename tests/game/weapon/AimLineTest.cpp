// The weapon's aim line (where the crosshair is drawn and the look ray goes) is where a shot without
// spread lands, with the gun turned off the view, in dead-zone aiming and behind the character too;
// the kick of that shot comes after it, so the first shot of a string is not thrown off by its own
// recoil.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "WeaponRig.h"

namespace weapon_test {
namespace {

float degreesBetween(Vec3 a, Vec3 b) {
  return std::acos(std::clamp(engine::dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * engine::kRad2Deg;
}

float offLine(kit::AimLine line, Vec3 p) {
  Vec3 d = p - line.origin;
  return (d - line.direction * engine::dot(d, line.direction)).length();
}

TEST(AimLine, AShotWithoutSpreadLandsOnTheAimLine) {
  enum class View { Plain, DeadZone, ThirdPerson };
  for (View view : {View::Plain, View::DeadZone, View::ThirdPerson}) {
    SCOPED_TRACE(static_cast<int>(view));
    WeaponRig rig;
    WeaponBehavior& w = rig.rifle();
    w.gunAnglesTarget = {-3, 4, 0};  // a gun swayed up and to the right
    rig.look->dzAiming = view == View::DeadZone;
    rig.camera->thirdPersonChosen = view == View::ThirdPerson;
    rig.box("Wall", 20, 0, "Untagged", {60, 60, 0.2f});
    rig.advance(1);
    kit::AimLine line = w.aimLine();
    Vec3 ahead = rig.cam->transform.forward();
    // Behind the character the crosshair is the view's middle; from the eyes it is where the gun points.
    if (view == View::ThirdPerson) {
      EXPECT_LT(degreesBetween(line.direction, ahead), 0.01f);
    } else {
      EXPECT_GT(degreesBetween(line.direction, ahead), 2.0f);
    }
    rig.hold(Control::Fire, true);
    rig.frames(1);
    rig.hold(Control::Fire, false);
    ASSERT_EQ(w.bulletsLeft, 29);
    EXPECT_LT(offLine(line, rig.effects->sparkEffect->transform().position()), 0.01f);
    // The kick came afterwards: the view has moved (behind the character a shot kicks nothing).
    if (view != View::ThirdPerson) {
      EXPECT_GT(degreesBetween(rig.cam->transform.forward(), ahead), 0.5f);
    }
  }
}

}  // namespace
}  // namespace weapon_test
