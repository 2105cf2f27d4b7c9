// A shot's feedback: the kick by stance, recoil growing over a string, the muzzle flash and light
// (and under water), the flashes of a gun of several barrels, barrel smoke in the pauses of a string, and the third-person view.
#include <gtest/gtest.h>

#include <cmath>

#include "WeaponRig.h"

using namespace weapon_test;

namespace {}  // namespace

// Fires the rig's rifle under set conditions and reads what the shots leave behind: kick, climb,
// flashes, light, smoke and tracers. Each test builds a fresh rig, adjusts gun or player, holds
// fire and steps the frames, reading state in between, so the number of frames before a check
// matters. Flashes are read right after the frame that fires, and their fading after a further
// half second.
TEST(WeaponFeedback, TheKickFollowsTheStance) {
  struct Case {
    const char* what;
    std::function<void(WeaponRig&)> stance;
    float factor;
  };
  const Case cases[] = {
      {"standing", [](WeaponRig&) {}, 1.75f},
      {"aiming", [](WeaponRig& r) { r.hold(Control::Aim, true); }, 1},
      {"prone", [](WeaponRig& r) { r.walker->prone = true; }, 1},
      {"crouched and still", [](WeaponRig& r) { r.walker->crouched = true; }, 1.75f},
      {"crouch-walking",
       [](WeaponRig& r) {
         r.walker->crouched = true;
         r.touch->setStick({0, 0.5f});
       },
       2.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponRig rig;
    WeaponBehavior& w = rig.rifle();
    c.stance(rig);
    // The stance gets two frames to take effect before the rotation is recorded, so the turn
    // measured below starts from the settled view.
    rig.frames(2);
    engine::Quat before = rig.cam->transform.localRotation();
    rig.hold(Control::Fire, true);
    rig.frames(1);
    EXPECT_FLOAT_EQ(w.kickUpAmt, w.kickUp * c.factor);
    EXPECT_FLOAT_EQ(w.kickSideAmt, w.kickSide * c.factor);
    // The view turns up a tenth of the way to the kicked rotation.
    float turned = engine::angleBetween(before, rig.cam->transform.localRotation());
    // The bounds leave room for a kick that varies from shot to shot. With both amounts at 2, the
    // turn must lie between 0.27 and about 0.62 degrees.
    EXPECT_GT(turned, 0.1f * 1.5f * w.kickUpAmt * 0.9f);
    EXPECT_LT(turned, 0.1f * std::hypot(2 * w.kickUpAmt, 2 * w.kickSideAmt) * 1.1f);
  }
}

TEST(WeaponFeedback, ViewClimbGrowsOnceAStringPassesShotsBeforeRecoil) {
  WeaponRig rig;
  rig.look->recoilSpeed = 0;  // keep what each shot adds
  WeaponBehavior& w = rig.rifle([](WeaponBehavior& g) {
    g.useViewClimb = g.useRecoilIncrease = true;
    g.viewClimbSide = 0;  // the sideways climb is then exactly growth × 0.5 × viewClimbRight
    g.viewClimbRight = 1;
  });
  std::vector<float> added;
  rig.hold(Control::Fire, true);
  // Stepping one frame at a time and comparing the bullets picks out the frames that fired, so
  // each entry is the climb that a single shot added.
  while (added.size() < 7) {
    float before = rig.look->recoilX;
    int bullets = w.bulletsLeft;
    rig.frames(1);
    if (w.bulletsLeft < bullets) added.push_back(rig.look->recoilX - before);
  }
  // The first five shots add the same amount, 1.2 × 0.5 = 0.6.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(added[static_cast<std::size_t>(i)], 1.2f * 0.5f, 1e-5f) << i;
  // From the sixth shot the growth is a power whose base goes up by one per shot: 2^(1.2/1.75) ×
  // 0.5 is about 0.80, then 3^(1.2/1.75) × 0.5 is about 1.06.
  EXPECT_NEAR(added[5], std::pow(2.0f, 1.2f / 1.75f) * 0.5f, 1e-5f);
  EXPECT_NEAR(added[6], std::pow(3.0f, 1.2f / 1.75f) * 0.5f, 1e-5f);
  // A pause ends the string.
  rig.hold(Control::Fire, false);
  rig.advance(w.fireRate + 0.3);
  EXPECT_EQ(w.bulletsJustFired, 0);
}

TEST(WeaponFeedback, TheFlashFadesAndTakesTheWaterColourWithNoLightUnderWater) {
  for (bool underwater : {false, true}) {
    SCOPED_TRACE(underwater);
    WeaponRig rig;
    if (underwater) {
      // The water box hangs at height 5, above the player, which is what puts the player under
      // water.
      rig.box("Surface", 0, kWater, "Water", {50, 0.2f, 50}).transform.setPosition({0, 5, 0});
      rig.inventory->waterMuzzleFlashColor = {0.2f, 0.4f, 0.6f, 1};
    }
    WeaponBehavior& w = rig.rifle();
    rig.frames(1);
    // Checked first, because the colour and light checks below mean nothing if the player's state
    // is not the one this pass is about.
    ASSERT_EQ(rig.walker->holdingBreath, underwater);
    rig.hold(Control::Fire, true);
    rig.frames(1);
    rig.hold(Control::Fire, false);
    EXPECT_EQ(w.bulletsLeft, 29);
    EXPECT_TRUE(w.FPmuzzleRenderer->enabled());
    EXPECT_GE(w.muzzleFlashColor.a, 0.3f);
    // Red alone tells the two colours apart: 0.2 in the water colour set above, 1 in the ordinary
    // flash.
    EXPECT_FLOAT_EQ(w.muzzleFlashColor.r, underwater ? 0.2f : 1.0f);
    EXPECT_EQ(w.muzzleLightComponent->enabled(), !underwater);
    rig.advance(0.5);
    EXPECT_FALSE(w.FPmuzzleRenderer->enabled());
    EXPECT_FALSE(w.muzzleLightComponent->enabled());
  }
}

TEST(WeaponFeedback, AGunOfSeveralBarrelsFlashesAtEachBarrelThatFiresInTurn) {
  struct Case {
    int perShot;
    std::vector<std::vector<bool>> lit;  // by shot, by barrel
  };
  // Each shot goes on from the barrel after the last one lit and wraps round. With two per shot
  // and three barrels, the shots light 0 and 1, then 2 and 0, then 1 and 2.
  const Case cases[] = {
      {1, {{true, false, false}, {false, true, false}, {false, false, true}, {true, false, false}}},
      {2, {{true, true, false}, {true, false, true}, {false, true, true}}},
      {5, {{true, true, true}, {true, true, true}}},  // more than it has: all of them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perShot);
    WeaponRig rig;
    WeaponBehavior& w = rig.rifle([&](WeaponBehavior& g) {
      for (int k = 0; k < 2; ++k) {
        SceneObject& barrel = rig.e.createObject("Barrel Flash " + std::to_string(k), g.weaponMesh.get());
        barrel.add<engine::ShapeRenderer>();
        g.barrelFlashes.emplace_back(&barrel);
      }
      g.barrelsPerShot = c.perShot;
    });
    rig.frames(1);
    // The gun's own muzzle renderer stands first and the two added barrels follow, in the order of
    // the columns in `lit`.
    std::vector<engine::ShapeRenderer*> flashes = {w.FPmuzzleRenderer.get(), w.barrelFlashes[0]->get<engine::ShapeRenderer>(),
               w.barrelFlashes[1]->get<engine::ShapeRenderer>()};
    for (const auto* f : flashes) EXPECT_FALSE(f->enabled());
    for (std::size_t shot = 0; shot < c.lit.size(); ++shot) {
      rig.hold(Control::Fire, true);
      rig.frames(1);
      rig.hold(Control::Fire, false);
      for (std::size_t b = 0; b < flashes.size(); ++b) EXPECT_EQ(flashes[b]->enabled(), c.lit[shot][b]) << shot << " " << b;
      // Waiting a little past fireRate lets the next press fire. It must also be long enough for
      // the last flash to go out, since `lit` expects dark barrels as well as lit ones.
      rig.advance(w.fireRate + 0.05f);
    }
    rig.advance(0.5);
    for (const auto* f : flashes) EXPECT_FALSE(f->enabled());
  }
}

TEST(WeaponFeedback, BarrelSmokeBeginsAtItsShotAndShowsOnlyInThePauses) {
  WeaponRig rig;
  auto& smoke = rig.emitter("Barrel Smoke");
  smoke.emissionRate = 4;
  WeaponBehavior& w = rig.rifle([&](WeaponBehavior& g) {
    g.barrelSmokeParticles = &smoke;
    g.barrelSmokeShots = 5;
    g.barrelSmokeDuration = 3;
  });
  rig.hold(Control::Fire, true);
  while (w.bulletsJustFired < 4) rig.frames(1);
  // One more frame after the fourth shot shows that four are not enough for a gun set to smoke
  // after five.
  rig.frames(1);
  EXPECT_FALSE(w.barrelSmokeActive);
  while (w.bulletsJustFired < 5) rig.frames(1);
  EXPECT_TRUE(w.barrelSmokeActive);
  rig.advance(0.45);  // its start delay
  // Still firing: smoke shows only in frames a tenth of a second or more after a shot.
  int smokyFrames = 0;
  for (int i = 0; i < 30; ++i) {
    // Smoke is detected by the emitter's running count: a frame that leaves it unchanged showed
    // none and is skipped.
    auto before = smoke.emittedCount();
    rig.frames(1);
    if (smoke.emittedCount() == before) continue;
    ++smokyFrames;
    EXPECT_GE(rig.e.time().time - w.shootStartTime, 0.1 - 1e-4);
  }
  // Fewer than half of the 30 frames may smoke, so smoke that ran on through the firing would fail
  // here.
  EXPECT_LT(smokyFrames, 15);
  rig.hold(Control::Fire, false);
  auto before = smoke.emittedCount();
  rig.frames(3);
  // Three frames at 4 particles each make 12, so a single skipped frame would show.
  EXPECT_EQ(smoke.emittedCount() - before, 12);  // every frame of the pause
  rig.advance(3);
  EXPECT_FALSE(w.barrelSmokeActive);
}

TEST(WeaponFeedback, TheThirdPersonViewShrinksTheModelShortensTheReadyAndTakesNoKick) {
  WeaponRig rig;
  WeaponBehavior& w = rig.rifle();
  // Kept from before the view changes, to prove at the end that the model gets exactly this scale
  // back.
  engine::Vec3 scale = w.weaponMesh->transform.localScale();
  rig.camera->thirdPersonChosen = true;
  rig.frames(2);
  EXPECT_FLOAT_EQ(w.weaponMesh->transform.localScale().x, 0.001f);
  EXPECT_FLOAT_EQ(w.readyTimeAmt, w.readyTime * 0.2f);
  // A marker value: a kick would overwrite it, so finding -1 after the shot proves that none was
  // worked out.
  w.kickUpAmt = -1;
  rig.hold(Control::Fire, true);
  rig.frames(1);
  EXPECT_EQ(w.bulletsLeft, 29);
  EXPECT_FLOAT_EQ(w.kickUpAmt, -1);
  EXPECT_EQ(rig.effects->tracerCount, 1);
  rig.hold(Control::Fire, false);
  rig.camera->thirdPersonChosen = false;
  rig.frames(2);
  EXPECT_EQ(w.weaponMesh->transform.localScale(), scale);
}
