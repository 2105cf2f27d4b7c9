// Reloading: magazine counts, bullet-by-bullet steps and their interruption by a shot, a reload cut
// short by sprinting, the low-ammunition banner, and a reload that can never load anything.
#include <gtest/gtest.h>

#include "WeaponRig.h"

using namespace weapon_test;

namespace {

// Stands in for the mission controller: counts its low-ammunition notices.
struct LowAmmoProbe : engine::Component {
  int shown = 0;
  void ShowLowAmmo() { ++shown; }
  static void describe(engine::Describe<LowAmmoProbe>& d) { d.op("ShowLowAmmo", &LowAmmoProbe::ShowLowAmmo); }
};

struct Reloads : ::testing::Test {
  WeaponRig rig;
  LowAmmoProbe* banner = nullptr;
  void SetUp() override {
    rig.e.registry().add<LowAmmoProbe>("LowAmmoProbe");
    banner = &rig.e.createObject("GameController").add<LowAmmoProbe>();
  }
  WeaponBehavior& shotgun(int loaded, int reserve) {
    rig.addWeapon(3, [&](WeaponBehavior& w) {
      w.bulletsPerClip = 8;
      w.bulletsToReload = 1;
      w.bulletsLeft = loaded;
      w.ammo = reserve;
      w.reloadTime = 0.5f;
      w.fireRate = 0.8f;
      w.projectileCount = 8;
    });
    return rig.equipSettled(3);
  }
};

}  // namespace

TEST_F(Reloads, AMagazineReloadMovesWhatTheReserveHasAfterReloadTime) {
  struct Case {
    int reserve, magazine, left;
  };
  for (Case c : {Case{10, 22, 0}, Case{100, 30, 82}}) {
    SCOPED_TRACE(c.reserve);
    WeaponRig rig;
    rig.addWeapon(2, [&](WeaponBehavior& w) {
      w.bulletsLeft = 12;
      w.ammo = c.reserve;
    });
    WeaponBehavior& w = rig.equipSettled(2);
    rig.press(Control::Reload);
    rig.frames(1);
    EXPECT_TRUE(rig.aim->reloading);
    EXPECT_TRUE(w.sprintReloadState);
    rig.advance(w.reloadTime - 0.05);
    EXPECT_EQ(w.bulletsLeft, 12);
    rig.advance(0.1);
    EXPECT_EQ(w.bulletsLeft, c.magazine);
    EXPECT_EQ(w.ammo, c.left);
    EXPECT_FALSE(rig.aim->reloading);
    EXPECT_EQ(rig.cameraAnimator->triggerCount("CamReloadMP5"), 1);
  }
}

TEST_F(Reloads, BulletByBulletLoadsTheFirstAtOnceThenOneAStepUntilTheLast) {
  WeaponBehavior& w = shotgun(5, 20);
  rig.press(Control::Reload);
  rig.frames(1);
  EXPECT_EQ(w.bulletsLeft, 6);
  EXPECT_EQ(rig.playsOf("reload"), 1);
  rig.advance(w.reloadTime + 0.02);
  EXPECT_EQ(w.bulletsLeft, 7);
  rig.advance(w.reloadTime);
  EXPECT_EQ(w.bulletsLeft, 8);
  EXPECT_EQ(w.ammo, 17);
  EXPECT_EQ(rig.playsOf("reload_last"), 1);
  EXPECT_EQ(w.WeaponAnimatorComponent->triggerCount("Neutral"), 1);
  EXPECT_FALSE(rig.aim->reloading);
  rig.advance(w.reloadTime + 0.1);  // the closing step finds nothing more to load
  EXPECT_EQ(w.bulletsReloaded, 0);
  EXPECT_FALSE(rig.aim->reloading);
  EXPECT_EQ(w.ammo, 17);
}

TEST_F(Reloads, FiringCutsABulletByBulletReloadOnlyOnceTwoStepsAreInAndAStepHasPassed) {
  WeaponBehavior& w = shotgun(1, 20);
  rig.press(Control::Reload);
  rig.frames(1);  // 2 in
  ASSERT_TRUE(rig.aim->reloading);
  w.Fire();
  EXPECT_EQ(w.bulletsLeft, 2);       // refused: the last step was just now
  rig.advance(w.reloadTime + 0.02);  // 3 in, the step just ended
  w.Fire();
  EXPECT_EQ(w.bulletsLeft, 3);
  rig.advance(w.reloadTime * 0.5);  // past reloadTime since the last step? not yet
  w.Fire();
  EXPECT_EQ(w.bulletsLeft, 3);
  rig.advance(w.reloadTime * 0.6);  // the next step has loaded the fourth just now
  EXPECT_EQ(w.bulletsLeft, 4);
  w.reloadEndTime -= w.reloadTime;  // as if that step had ended a while ago
  w.Fire();
  EXPECT_EQ(w.bulletsLeft, 3);
  EXPECT_FALSE(rig.aim->reloading);
  EXPECT_FLOAT_EQ(w.reloadEndTime, -16);
  rig.advance(1);
  EXPECT_EQ(w.bulletsLeft, 3);  // the shot ended the reload
}

TEST_F(Reloads, ASprintCreditsAMagazineReloadOnlyPastHalfItsTime) {
  struct Case {
    float share;
    int magazine;
  };
  for (Case c : {Case{0.6f, 30}, Case{0.4f, 12}}) {
    SCOPED_TRACE(c.share);
    WeaponRig rig;
    rig.addWeapon(2, [](WeaponBehavior& w) {
      w.bulletsLeft = 12;
      w.ammo = 100;
      w.reloadTime = 2;
    });
    WeaponBehavior& w = rig.equipSettled(2);
    w.CheckForReload();
    rig.frames(1);
    w.sprintReloadState = false;  // asked for by the reload input; a credit is still owed
    rig.advance(c.share * w.reloadTime);
    rig.hold(Control::Sprint, true);
    rig.touch->setStick({0, 1});
    rig.frames(2);
    EXPECT_FALSE(rig.aim->reloading);
    EXPECT_EQ(w.bulletsLeft, c.magazine);
    EXPECT_EQ(rig.cameraAnimator->triggerCount("CamIdle"), 1);
    rig.advance(w.reloadTime);
    EXPECT_EQ(w.bulletsLeft, c.magazine);  // nothing more comes of the stopped reload
  }
}

TEST_F(Reloads, EveryReloadStartShowsTheLowAmmunitionBanner) {
  WeaponBehavior& w = shotgun(5, 20);
  rig.press(Control::Reload);
  rig.frames(1);
  // The first bullet goes in at once, and at once the next step starts: two starts so far.
  EXPECT_EQ(banner->shown, 2);
  rig.advance(3 * w.reloadTime);
  // The start, and the successor each of the three steps starts.
  EXPECT_EQ(banner->shown, 4);

  // In the first two seconds of a level a reload does nothing but show the banner.
  WeaponRig early;
  early.e.registry().add<LowAmmoProbe>("LowAmmoProbe");
  auto& probe = early.e.createObject("GameController").add<LowAmmoProbe>();
  early.addWeapon(2, [](WeaponBehavior& g) { g.bulletsLeft = 3; });
  WeaponBehavior& gun = early.equip(2);
  early.advance(0.2);
  early.press(Control::Reload);
  early.frames(1);
  EXPECT_EQ(probe.shown, 1);
  EXPECT_FALSE(early.aim->reloading);
  early.advance(gun.reloadTime + 0.1);
  EXPECT_EQ(gun.bulletsLeft, 3);
}

TEST_F(Reloads, AnEmptyMagazineReloadsByItselfWhenTheReserveHasBullets) {
  rig.addWeapon(2, [](WeaponBehavior& w) {
    w.bulletsLeft = 0;
    w.ammo = 5;
  });
  WeaponBehavior& w = rig.equipSettled(2);
  EXPECT_TRUE(rig.aim->reloading);
  rig.advance(w.reloadTime + 0.05);
  EXPECT_EQ(w.bulletsLeft, 5);
  EXPECT_EQ(w.ammo, 0);
}

// Nothing can ever go in with zero bullets a step: the reload ends instead of starting step after
// step in the same frame.
TEST_F(Reloads, AStepOfZeroBulletsEndsTheReload) {
  rig.addWeapon(3, [](WeaponBehavior& w) {
    w.bulletsPerClip = 8;
    w.bulletsToReload = 0;
    w.bulletsLeft = 4;
    w.ammo = 20;
  });
  WeaponBehavior& w = rig.equipSettled(3);
  rig.press(Control::Reload);
  rig.frames(2);
  EXPECT_FALSE(rig.aim->reloading);
  EXPECT_EQ(w.bulletsLeft, 4);
  EXPECT_EQ(w.ammo, 20);
}
