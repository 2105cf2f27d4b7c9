// Firing: pacing on the audio clock and the frame clock, the fire modes, pull and release with
// its launch force and fuse, and the offhand strike.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WeaponRig.h"
#include "platform/kit/ArrowProjectile.h"
#include "platform/kit/GrenadeProjectile.h"

using namespace weapon_test;

namespace {

// Steps the rig's weapons through presses, holds and taps, and checks when shots leave, how many a
// press yields and what a throw or strike does. The pacing tests share holdFire, which fills Shots
// with the frames where the magazine shrank and the times the shot sounds were scheduled for.
// Comparing the two lists tells frame pacing from audio pacing. The pull, offhand and grenade
// tests instead advance by the weapon's own delays and look at the state between them.
struct Shots {
  std::vector<std::int64_t> frames;  // frames in which a bullet was spent
  std::vector<double> sounds;        // audio-clock times the shot sounds were scheduled for
};

// Holds fire for `frames` frames and notes each shot.
Shots holdFire(WeaponRig& rig, WeaponBehavior& w, int frames) {
  Shots s;
  rig.hold(Control::Fire, true);
  for (int i = 0; i < frames; ++i) {
    // A shot is recognised by a falling bullet count, so a frame that spent several bullets would
    // still be noted once.
    int before = w.bulletsLeft;
    rig.frames(1);
    if (w.bulletsLeft < before) s.frames.push_back(rig.e.time().frameCount);
  }
  rig.hold(Control::Fire, false);
  // The sounds are read from the audio system's list with no starting point, so sounds from an
  // earlier call on the same rig would be counted again. Each rig here calls this once.
  for (const auto& p : rig.audio->plays())
    if (p.clip == "shot" && p.kind == engine::AudioSystem::PlayKind::Scheduled) s.sounds.push_back(p.at);
  return s;
}

}  // namespace

TEST(WeaponFiring, At60FramesShotsComeInWholeFramesButTheirSoundsExactlyFireRateApart) {
  WeaponRig rig;
  WeaponBehavior& w = rig.rifle();
  Shots s = holdFire(rig, w, 60);
  // Stops the test when too few shots were noted, as the loops below would pass on an empty list.
  ASSERT_GE(s.frames.size(), 9u);
  for (std::size_t i = 1; i < s.frames.size(); ++i) {
    // A frame can only fire whole, so the gap alternates between 5 and 6 frames, or 0.083 and 0.1
    // seconds, around a fireRate that lies between them.
    auto gap = s.frames[i] - s.frames[i - 1];
    EXPECT_TRUE(gap == 5 || gap == 6) << "shot " << i << " came " << gap << " frames after the last";
  }
  // Equal sizes mean that every noted shot had a scheduled sound, none played at once or left out.
  ASSERT_EQ(s.sounds.size(), s.frames.size());
  for (std::size_t i = 1; i < s.sounds.size(); ++i)
    EXPECT_NEAR(s.sounds[i] - s.sounds[i - 1], w.fireRate, 1e-9);
  EXPECT_FALSE(w.audioDisabled);
}

TEST(WeaponFiring, At30FramesEveryThirdFrameFiresAndTheScheduleRestartsEachTime) {
  WeaponRig rig(1.0f / 30.0f);
  WeaponBehavior& w = rig.rifle();
  Shots s = holdFire(rig, w, 30);
  ASSERT_GE(s.frames.size(), 9u);
  for (std::size_t i = 1; i < s.frames.size(); ++i) EXPECT_EQ(s.frames[i] - s.frames[i - 1], 3);
  // Three frames of 1/30 second make 0.1. The sounds keep the spacing of the frames here, not
  // fireRate, because the schedule starts anew at each shot.
  for (std::size_t i = 1; i < s.sounds.size(); ++i) EXPECT_NEAR(s.sounds[i] - s.sounds[i - 1], 0.1, 1e-4);
}

TEST(WeaponFiring, AStalledAudioClockHandsThePacingToTheFrameClock) {
  WeaponRig rig;
  WeaponBehavior& w = rig.rifle();
  rig.audio->holdClock(true);
  rig.advance(2.1);  // fire up long enough for the clock to be sampled where it stands
  Shots s = holdFire(rig, w, 60);
  EXPECT_TRUE(w.audioDisabled);
  ASSERT_GE(s.frames.size(), 9u);
  for (std::size_t i = 1; i < s.frames.size(); ++i) {
    auto gap = s.frames[i] - s.frames[i - 1];
    EXPECT_TRUE(gap == 5 || gap == 6) << gap;
  }
  // The weapon's own time now follows the frame clock, to within little more than one frame of
  // 1/60 second.
  EXPECT_NEAR(w.time, rig.e.time().time, 0.02);
}

TEST(WeaponFiring, SlowMotionPlaysEachSoundAtOnceAndKeepsShotsFireRateApart) {
  WeaponRig rig;
  WeaponBehavior& w = rig.rifle();
  rig.e.time().timeScale = 0.5f;
  Shots s = holdFire(rig, w, 120);
  ASSERT_GE(s.frames.size(), 5u);
  // At half speed a frame is worth 1/120 of a second, so the frame gaps are divided by 120 to
  // compare them with fireRate in game time.
  for (std::size_t i = 1; i < s.frames.size(); ++i)
    EXPECT_GE((s.frames[i] - s.frames[i - 1]) / 120.0, w.fireRate);
  // holdFire keeps scheduled sounds only, so an empty list means that none was scheduled, while
  // the count of plays below shows that each shot was still heard.
  EXPECT_TRUE(s.sounds.empty());
  EXPECT_EQ(rig.playsOf("shot"), static_cast<int>(s.frames.size()));
}

TEST(WeaponFiring, EachFireModeFiresItsShareOfAPress) {
  struct Case {
    const char* what;
    std::function<void(WeaponBehavior&)> mode;
    int heldFrames;
    int shots;
  };
  const Case cases[] = {
      {"automatic, held a second", [](WeaponBehavior&) {}, 60, 11},
      {"semi-automatic, held a second", [](WeaponBehavior& w) { w.semiAuto = true; }, 60, 1},
      {"a burst, held a second", [](WeaponBehavior& w) { w.burstFire = true; }, 60, 3},
      {"a burst, let go after one frame", [](WeaponBehavior& w) { w.burstFire = true; }, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponRig rig;
    WeaponBehavior& w = rig.rifle(c.mode);
    holdFire(rig, w, c.heldFrames);
    // The extra second lets a burst finish after fire is let go: held for one frame, it must still
    // spend three bullets.
    rig.advance(1);
    EXPECT_EQ(30 - w.bulletsLeft, c.shots);
  }
}

TEST(WeaponFiring, TheFireModeCyclesSemiBurstAutoWithAClickEachTime) {
  WeaponRig rig;
  WeaponBehavior& w = rig.rifle([](WeaponBehavior& g) {
    g.fireModeSelectable = g.burstAndAuto = true;
    g.semiAuto = true;
  });
  struct Mode {
    bool semi, burst;
  };
  // The gun starts in semi-automatic, so the first press gives burst. Both flags off means
  // automatic, and the fourth press shows the cycle starting over.
  const Mode after[] = {{false, true}, {false, false}, {true, false}, {false, true}};
  int clicks = 0;
  for (const Mode& m : after) {
    rig.press(Control::FireMode);
    rig.frames(2);
    EXPECT_EQ(w.semiAuto, m.semi);
    EXPECT_EQ(w.burstFire, m.burst);
    EXPECT_EQ(rig.playsOf("click"), ++clicks);
  }
  EXPECT_FLOAT_EQ(w.muzzleFlashReduction, 6.5f);

  // Without a selectable mode the press still ends a running burst.
  WeaponRig plain;
  WeaponBehavior& b = plain.rifle([](WeaponBehavior& g) { g.burstFire = true; });
  plain.hold(Control::Fire, true);
  plain.frames(1);
  plain.hold(Control::Fire, false);
  // The burst must still be running after fire is let go, or the press below would have nothing to
  // end.
  ASSERT_TRUE(b.burstState);
  plain.press(Control::FireMode);
  plain.frames(1);
  EXPECT_FALSE(b.burstState);
  EXPECT_EQ(b.burstShotsFired, 0);
}

TEST(WeaponFiring, APullReleasesAfterReleaseTimeWithForceAndFuseFromTheHold) {
  struct Case {
    const char* what;
    bool grenade;
  };
  for (Case c : {Case{"a bow", false}, Case{"a grenade", true}}) {
    SCOPED_TRACE(c.what);
    WeaponRig rig;
    // The template goes in at index 1, the number the weapon's projectilePoolIndex names below.
    SceneObject& thrown = rig.poolTemplate(1, c.grenade ? "Grenade" : "Arrow");
    if (c.grenade)
      thrown.add<kit::GrenadeProjectile>().fuseTime = 9;
    else
      thrown.add<kit::ArrowProjectile>();
    rig.addWeapon(13, [](WeaponBehavior& w) {
      w.fireOnRelease = w.pullProjectileForce = true;
      w.doReload = false;
      w.ammo = 5;
      w.projectilePoolIndex = 1;
      w.projectileForce = 30;
      w.fireRate = 0.5f;
    });
    WeaponBehavior& w = rig.equipSettled(13);
    rig.hold(Control::Fire, true);
    rig.advance(1.5);
    EXPECT_EQ(rig.playsOf("pull"), 1);
    // A hold of 1.5 seconds brings the multiplier to about one half, the figure that the force,
    // fuse, arrow speed and damage checks below build on.
    EXPECT_NEAR(w.fireHoldMult, 0.5f, 0.02f);
    rig.hold(Control::Fire, false);
    rig.frames(1);
    EXPECT_FALSE(w.fireOnReleaseState);
    // One frame has passed since fire was let go, so this stops just short of releaseTime. The
    // next 0.1 seconds carry the clock past it, and only then is the ammo spent.
    rig.advance(w.releaseTime - 0.05);
    EXPECT_EQ(w.ammo, 5);  // not at the release
    rig.advance(0.1);
    ASSERT_EQ(w.ammo, 4);
    ASSERT_TRUE(w.projectile);
    // Half of 30 gives 15, with the minimum force on top. The tolerance of 0.6 is the hold's own
    // tolerance of 0.02 times 30.
    EXPECT_NEAR(w.projectileForceAmt, 30 * 0.5f + w.minimumProjForce, 0.6f);
    EXPECT_FLOAT_EQ(w.fireHoldMult, 0);
    if (c.grenade) {
      float fuse = w.projectile->get<kit::GrenadeProjectile>()->fuseTime;
      // The fuse comes from the weapon's fuseTime and the hold, half of it plus 0.2, and not from
      // the 9 set on the template.
      EXPECT_NEAR(fuse, w.fuseTime * 0.5f + 0.2f, 0.05f);
    } else {
      auto* arrow = w.projectile->get<kit::ArrowProjectile>();
      EXPECT_NEAR(arrow->velFactor, 0.5f, 0.02f);
      EXPECT_NEAR(arrow->damageAdd, 0.5f * arrow->damageAddBase, 1);
    }
  }
}

// The velocity factor of an arrow is the launch force over itself; with no launch force it is
// still the draw's share, never a division by zero.
TEST(WeaponFiring, AnArrowLaunchedWithoutForceStillGetsAFiniteVelocityFactor) {
  WeaponRig rig;
  rig.poolTemplate(1, "Arrow").add<kit::ArrowProjectile>();
  // Neither projectileForce nor pullProjectileForce is set here, unlike in the test before.
  rig.addWeapon(13, [](WeaponBehavior& w) {
    w.fireOnRelease = true;
    w.doReload = false;
    w.ammo = 5;
    w.projectilePoolIndex = 1;
  });
  WeaponBehavior& w = rig.equipSettled(13);
  rig.hold(Control::Fire, true);
  rig.advance(1.5);
  rig.hold(Control::Fire, false);
  rig.advance(w.releaseTime + 0.1);
  ASSERT_TRUE(w.projectile);
  float factor = w.projectile->get<kit::ArrowProjectile>()->velFactor;
  EXPECT_TRUE(std::isfinite(factor));
  EXPECT_NEAR(factor, 0.5f, 0.02f);
}

TEST(WeaponFiring, AnOffhandStrikeDealsItsOwnDamageInOneCheckAndSpendsNoBullet) {
  WeaponRig rig;
  kit::NpcHealth& target = rig.enemy("Enemy", 1.0f);
  WeaponBehavior& w = rig.rifle([](WeaponBehavior& g) {
    g.offhandMeleeAttack = true;
    // With eight projectiles a shot, a strike that used the gun's count would deal its damage
    // eight times over. The check below allows it once.
    g.projectileCount = 8;
  });
  rig.press(Control::Melee);
  rig.frames(1);
  EXPECT_TRUE(w.meleeActive);
  EXPECT_EQ(rig.playsOf("melee"), 1);
  EXPECT_TRUE(w.silentShots);
  // The damage falls due after offhandMeleeDelay, not on the press, so the clock has to pass it
  // first.
  rig.advance(w.offhandMeleeDelay + 0.05);
  EXPECT_FLOAT_EQ(target.hitPoints, 500 - w.offhandMeleeDamage);
  EXPECT_EQ(w.bulletsLeft, 30);
  rig.advance(w.meleeAttackTime);
  EXPECT_FALSE(w.meleeActive);
  // A gun shot afterwards does the gun's damage and is loud again.
  rig.hold(Control::Fire, true);
  rig.frames(1);
  // The losses add up on the same target: one strike, then all eight projectiles of a single shot.
  EXPECT_FLOAT_EQ(target.hitPoints, 500 - w.offhandMeleeDamage - 8 * w.damage);
  EXPECT_FALSE(w.silentShots);
}

TEST(WeaponFiring, TheGrenadeInputThrowsWithoutPuttingTheGunAway) {
  WeaponRig rig;
  rig.poolTemplate(1, "Grenade").add<kit::GrenadeProjectile>().blastRadius = 0;
  rig.addWeapon(12, [](WeaponBehavior& w) {
    w.fireOnRelease = true;
    w.doReload = false;
    w.ammo = 3;
    w.projectilePoolIndex = 1;
    w.projectileForce = 10;
  });
  WeaponBehavior& gun = rig.rifle();
  // Fetched from the inventory without being equipped, so the rifle is still in hand when the
  // grenade input comes.
  WeaponBehavior& grenade = *rig.inventory->weapon(12)->get<WeaponBehavior>();
  rig.press(Control::Grenade);  // a tap: the wind-up still completes
  rig.frames(1);
  EXPECT_TRUE(rig.inventory->offhandThrow);
  // The throw runs through fixed stages: switch to slot 12, pull, release, then switch back to
  // slot 15. Each advance below covers its stage with a little to spare.
  rig.advance(rig.inventory->switchTime + 0.02);
  EXPECT_EQ(rig.inventory->currentSlot, 12);
  rig.advance(grenade.pullTime + grenade.releaseTime + 0.2);
  EXPECT_EQ(grenade.ammo, 2);
  rig.advance(rig.inventory->switchTime + 0.1);
  EXPECT_EQ(rig.inventory->currentSlot, 15);
  EXPECT_FALSE(rig.inventory->offhandThrow);
  // The rifle comes back with its ready time scaled by offhandThrowReadyMod, not with the full
  // one.
  EXPECT_FLOAT_EQ(gun.readyTimeAmt, gun.readyTime * gun.offhandThrowReadyMod);
  EXPECT_EQ(rig.inventory->startingSlot, 15);
}
