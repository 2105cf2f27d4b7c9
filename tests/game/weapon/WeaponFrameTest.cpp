// The weapon's frame: the pose it takes with the player's body, the empty click, and the roll.
#include <gtest/gtest.h>

#include "WeaponRig.h"
#include "platform/engine/physics/BoxCollider.h"

using namespace weapon_test;

// Puts a weapon through states of the player's body and through inputs, then reads the flags,
// sounds and model rotation that result. Each test adds a weapon with its own setup function and
// goes through equipSettled before acting, so drawing the weapon does not mix with what is
// measured. Body states are set on the walker, the controls or the stick, and frames must then
// pass before the weapon shows them.
TEST(WeaponFrame, ThePoseFollowsTheBody) {
  struct Case {
    const char* what;
    std::function<void(WeaponBehavior&)> weapon;
    std::function<void(WeaponRig&)> body;
    bool canShoot;
  };
  auto sprint = [](WeaponRig& r) {
    r.hold(Control::Sprint, true);
    r.touch->setStick({0, 1});
  };
  // With zoomIsBlock set, the aim control blocks instead of zooming, so it does not bring the
  // knife out of the sprint pose as it does a gun.
  auto knife = [](WeaponBehavior& w) {
    w.meleeSwingDelay = 0.3f;
    w.zoomIsBlock = true;
  };
  const Case cases[] = {
      {"walking", [](WeaponBehavior&) {},
       [](WeaponRig& r) {
         r.touch->setStick({0, 1});
       },
       true},
      {"sprinting", [](WeaponBehavior&) {}, sprint, false},
      {"sprinting while aiming a gun", [](WeaponBehavior&) {},
       [&](WeaponRig& r) {
         sprint(r);
         r.hold(Control::Aim, true);
       },
       true},
      {"sprinting while blocking with a knife", knife,
       [&](WeaponRig& r) {
         sprint(r);
         r.hold(Control::Aim, true);
       },
       false},
      {"sprinting back", [](WeaponBehavior&) {},
       [](WeaponRig& r) {
         r.hold(Control::Sprint, true);
         // Sprinting backwards has to be allowed first, or the stick pulled back would not count
         // as a sprint.
         r.walker->sprintForwardOnly = false;
         r.touch->setStick({0, -1});
       },
       false},
      {"climbing a climb edge", [](WeaponBehavior&) {},
       [](WeaponRig& r) {
         engine::SceneObject& edge = r.e.createObject("Climb Edge");
         edge.tag = "Ladder";
         auto& box = edge.add<engine::BoxCollider>();
         box.isTrigger = true;
         box.size = {3, 20, 3};
         // The trigger is placed on the player, who is then inside it when the climb begins.
         edge.transform.setPosition(r.walker->transform().position());
         r.walker->climbEdge = &box;
         r.touch->setStick({0, 1});
       },
       false},
      {"hidden", [](WeaponBehavior&) {}, [](WeaponRig& r) { r.walker->hideWeapon = true; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponRig rig;
    rig.addWeapon(2, c.weapon);
    WeaponBehavior& w = rig.equipSettled(2);
    c.body(rig);
    rig.frames(3);
    EXPECT_EQ(w.canShoot, c.canShoot);
    // The sprint pose is expected exactly where shooting is barred. A hidden weapon may shoot, so
    // it is not in that pose either.
    EXPECT_EQ(w.sprintAnimState, !c.canShoot && !rig.walker->hideWeapon);
  }
}

TEST(WeaponFrame, BackInTheReadyPoseTheWeaponWaitsOutItsRecovery) {
  WeaponRig rig;
  rig.addWeapon(2, [](WeaponBehavior& w) { w.bulletsLeft = 30; });
  WeaponBehavior& w = rig.equipSettled(2);
  rig.hold(Control::Sprint, true);
  rig.touch->setStick({0, 1});
  rig.frames(3);
  rig.hold(Control::Sprint, false);
  rig.touch->setStick({});
  rig.frames(1);
  EXPECT_TRUE(w.canShoot);
  // recoveryTime is the moment the weapon came back to the ready pose, and recoveryTimeAmt below
  // is how long it must wait from then.
  EXPECT_NEAR(w.recoveryTime, rig.e.time().time, 0.02);
  rig.hold(Control::Fire, true);
  // Fire is held through the wait: nothing leaves 0.05 seconds before its end, and the same hold
  // then fires without a new press.
  rig.advance(w.recoveryTimeAmt - 0.05);
  EXPECT_EQ(w.bulletsLeft, 30);
  rig.advance(0.1);
  EXPECT_EQ(w.bulletsLeft, 29);
}

TEST(WeaponFrame, AnEmptyWeaponClicksOncePerPressOnceItsAnimationIsFarEnough) {
  WeaponRig rig;
  rig.addWeapon(2, [](WeaponBehavior& w) {
    w.bulletsLeft = 0;
    w.ammo = 0;
  });
  rig.equipSettled(2);
  for (int press = 1; press <= 2; ++press) {
    rig.hold(Control::Fire, true);
    // Half a second is long enough for repeated clicks to show, yet each press may add just one.
    // Letting go for two frames ends the press.
    rig.advance(0.5);
    rig.hold(Control::Fire, false);
    rig.frames(2);
    EXPECT_EQ(rig.playsOf("click"), press);
  }
}

TEST(WeaponFrame, ADeathWithAThrowPendingCallsOffTheOffhandThrow) {
  WeaponRig rig;
  rig.addWeapon(12, [](WeaponBehavior& w) {
    w.fireOnRelease = true;
    w.doReload = false;
    w.ammo = 3;
  });
  WeaponBehavior& w = rig.equipSettled(12);
  // Both flags are set by hand, which puts the weapon in the middle of an offhand throw without
  // playing one through.
  rig.inventory->offhandThrow = true;
  w.doReleaseFire = true;
  rig.controller->applyDamage(1000);
  rig.frames(1);
  EXPECT_FALSE(rig.inventory->offhandThrow);
}

TEST(WeaponFrame, WithoutAMuzzleOrShotOriginTheModelIsNotRolled) {
  for (bool muzzle : {true, false}) {
    SCOPED_TRACE(muzzle);
    WeaponRig rig;
    rig.addWeapon(2, [&](WeaponBehavior& w) {
      if (!muzzle) w.muzzleFlash = nullptr;
      w.strafeRoll = 20;
    });
    WeaponBehavior& w = rig.equipSettled(2);
    // A marker value: when the frame works out a shot origin it overwrites this, so finding it
    // unchanged shows that the step was skipped.
    w.origin = {7, 7, 7};
    rig.touch->setStick({1, 0});
    rig.frames(10);
    // Euler angles may come back as 350 where -10 is meant. deltaAngle gives the signed turn, so a
    // roll to the left reads as negative.
    float roll = kit::deltaAngle(0, w.weaponMesh->transform.localEulerAngles().z);
    if (muzzle) {
      EXPECT_LT(roll, -1);  // strafing right rolls the model left
      EXPECT_NE(w.origin, (engine::Vec3{7, 7, 7}));
    } else {
      EXPECT_FLOAT_EQ(roll, 0);
      EXPECT_EQ(w.origin, (engine::Vec3{7, 7, 7}));
    }
  }
}
