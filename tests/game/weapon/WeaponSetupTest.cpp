// A weapon's set-up at creation and at each selection: the clamps, the kinds its fields make, the
// ready sequence, and a rig that lacks a required part.
#include <gtest/gtest.h>

#include "WeaponRig.h"

using namespace weapon_test;

// Each test builds its own WeaponRig, adds weapons with addWeapon, whose callback changes fields
// while the weapon object is still inactive, then selects one and reads the fields its set-up left
// behind. The level clock matters: equip passes about 0.12 s, so its checks fall inside the first
// two seconds, while equipSettled or a further advance goes beyond them. Sounds, animator triggers
// and log lines are counted from the start of the rig, so later expectations include earlier
// events.
TEST(WeaponSetup, CreationClampsTheCountsByKind) {
  struct Case {
    const char* what;
    std::function<void(WeaponBehavior&)> configure;
    int ammo, bulletsLeft, bulletsToReload;
    float muzzleFlashReduction, shootStartTime, recoveryTimeAmt;
  };
  const Case cases[] = {
      {"defaults make a magazine weapon", [](WeaponBehavior&) {}, 150, 0, 30, 6.5f, -1, 0.4f},
      {"reserve above its cap",
       [](WeaponBehavior& w) {
         w.ammo = 5000;
         w.maxAmmo = 200;
       },
       200, 0, 30, 6.5f, -1, 0.4f},
      {"negative counts",
       [](WeaponBehavior& w) {
         w.ammo = -3;
         w.bulletsLeft = -7;
       },
       0, 0, 30, 6.5f, -1, 0.4f},
      {"a magazine overfilled in the scene", [](WeaponBehavior& w) { w.bulletsLeft = 99; }, 150, 30, 30, 6.5f,
       -1, 0.4f},
      {"a melee weapon starts full",
       [](WeaponBehavior& w) {
         // The callback leaves bulletsLeft alone, so the expected 1 comes from the set-up filling
         // the one-round magazine.
         w.meleeSwingDelay = 0.3f;
         w.bulletsPerClip = 1;
       },
       150, 1, 1, 6.5f, -1, 0.4f},
      {"a semi-automatic pistol",
       [](WeaponBehavior& w) {
         w.semiAuto = true;
         w.PistolSprintAnim = true;
       },
       150, 0, 30, 3.5f, -1, 0.2f},
      {"a shotgun, whatever its mode",
       [](WeaponBehavior& w) {
         // More than one projectile outranks semiAuto: the flash reduction is 2, not the pistol's
         // 3.5.
         w.projectileCount = 8;
         w.semiAuto = true;
       },
       150, 0, 30, 2, -1, 0.4f},
      {"unarmed skips every clamp",
       [](WeaponBehavior& w) {
         // The expected 50, -16 and 0 are the fields' untouched values; in the other rows the
         // set-up turns that 50 into the magazine size, 30 or 1.
         w.unarmed = true;
         w.ammo = 5000;
       },
       5000, 0, 50, 6.5f, -16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh rig keeps slot 2 free; a second weapon added to the same rig would be appended
    // behind the first.
    WeaponRig rig;
    rig.addWeapon(2, c.configure);
    WeaponBehavior& w = rig.equip(2);
    EXPECT_EQ(w.ammo, c.ammo);
    EXPECT_EQ(w.bulletsLeft, c.bulletsLeft);
    EXPECT_EQ(w.bulletsToReload, c.bulletsToReload);
    EXPECT_FLOAT_EQ(w.muzzleFlashReduction, c.muzzleFlashReduction);
    EXPECT_FLOAT_EQ(w.shootStartTime, c.shootStartTime);
    EXPECT_FLOAT_EQ(w.recoveryTimeAmt, c.recoveryTimeAmt);
  }
}

TEST(WeaponSetup, CreationLinksTheRigAndDropsWaterFromTheSecondCast) {
  WeaponRig rig;
  rig.addWeapon(2);
  WeaponBehavior& w = rig.equip(2);
  // Layers 0, 1, 13 and 18 give 270339; without bit 18 for water, 8195 remains.
  EXPECT_EQ(w.liquidMask.bits, kBullets.bits & ~(1u << kWater));
  EXPECT_EQ(w.playerObj.get(), rig.player);
  EXPECT_EQ(w.weaponObj.get(), rig.holder);
  EXPECT_EQ(w.inventoryComponent.get(), rig.inventory);
  ASSERT_EQ(w.aSources.size(), 3u);
  EXPECT_EQ(w.firefx.get(), w.aSources[0].get());
  EXPECT_EQ(w.otherfx.get(), w.aSources[1].get());
  EXPECT_EQ(w.autoFireAsource2.get(), w.aSources[2].get());
  EXPECT_EQ(w.firefx->clip.name, "shot");
  EXPECT_DOUBLE_EQ(w.firingPauseMinimumTime, w.fireRate);
  EXPECT_FALSE(w.FPmuzzleRenderer->enabled());
}

TEST(WeaponSetup, TheReadySequencePlaysOnlyForASwitchAfterTheFirstTwoSeconds) {
  WeaponRig rig;
  // Slots follow child order, so the lower one is added first; otherwise a filler would occupy
  // slot 1.
  rig.addWeapon(1);
  rig.addWeapon(2);
  WeaponBehavior& first = rig.equip(2);
  EXPECT_EQ(rig.playsOf("ready"), 0);  // the level has only just loaded
  EXPECT_FLOAT_EQ(first.startTime, 0);
  // With the two seconds over, the silence below can come only from no switch being under way.
  rig.advance(2.1);
  first.InitializeWeapon();  // not switching
  EXPECT_EQ(rig.playsOf("ready"), 0);

  WeaponBehavior& knife = rig.equip(1);
  EXPECT_EQ(rig.playsOf("ready"), 1);
  EXPECT_GT(knife.startTime, 2);
  EXPECT_FLOAT_EQ(knife.readyTimeAmt, knife.readyTime);
  EXPECT_EQ(knife.WeaponAnimatorComponent->triggerCount("Ready"), 1);

  // Back after an offhand throw: quicker, silent, no trigger.
  first.isOffhandThrow = true;
  rig.equip(2);
  EXPECT_EQ(rig.playsOf("ready"), 1);
  // The flag serves one selection and is cleared by it.
  EXPECT_FALSE(first.isOffhandThrow);
  EXPECT_FLOAT_EQ(first.readyTimeAmt, first.readyTime * first.offhandThrowReadyMod);
}

TEST(WeaponSetup, AnEmptyThrownWeaponIsPutAwayWhenSelected) {
  WeaponRig rig;
  rig.addWeapon(12, [](WeaponBehavior& w) {
    w.doReload = false;
    w.ammo = 0;
  });
  rig.equip(12);
  EXPECT_TRUE(rig.walker->hideWeapon);
}

TEST(WeaponSetup, ARigWithoutItsDisplaysStopsTheSetUpOnceAndNeverFires) {
  WeaponRig rig;
  rig.controller->ammoDisplayObj = nullptr;
  // A loaded magazine makes the unchanged count below mean that no shot was fired.
  rig.addWeapon(2, [](WeaponBehavior& w) { w.bulletsLeft = 30; });
  WeaponBehavior& w = rig.equipSettled(2);
  rig.hold(Control::Fire, true);
  rig.frames(30);
  EXPECT_EQ(w.bulletsLeft, 30);
  int lines = 0;
  for (const auto& line : rig.h.log())
    if (line.find("set-up stopped") != std::string::npos) ++lines;
  // One line in total, although the selected weapon has been through more than 2.5 s of frames.
  EXPECT_EQ(lines, 1);
}
