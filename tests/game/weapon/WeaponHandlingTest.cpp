// The kit doing what the weapon configures: aiming brings the weapon to the eye, narrows the view
// and slows the look; a blocking weapon blocks (and drops the block to fire unless it shoots from
// it); the crosshair follows the weapon's flags; the dead zone bounds the weapon's turn; the body
// flags have their writers (view, prone, sprint reload, backstab); the bob of the weapon's place,
// the pivot's raise after a sprint and on selection, the backstab's slow motion, the draw's pull
// back, the closing step of a reload, the block's sound and the third-person body's poses follow
// the weapon's fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "WeaponRig.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/Crosshair.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/ThirdPersonCharacter.h"

using namespace weapon_test;

// Reads the hip state first, then aims, strafes while aiming and lets go. The last two checks show
// that aiming leaves nothing behind in the field of view or in the weapon's place.
TEST(WeaponHandling, AimingBringsTheWeaponToTheEyeNarrowsTheViewAndSlowsTheLook) {
  WeaponRig rig;
  WeaponBehavior& w = rig.rifle([](WeaponBehavior& r) {
    r.zoomFOV = 40;
    r.zoomSensitivity = 0.25f;
    r.zoomXPosition = -0.2f;
    r.zoomYPosition = 0.1f;
    r.zoomZPosition = 0.05f;
    // With the hip place at the origin, the zoom offsets above are the expected local position as
    // they stand, and a distance of zero at the end means a full return to the hip.
    r.unzoomXPosition = r.unzoomYPosition = r.unzoomZPosition = 0;
  });
  auto* camera = rig.cam->get<engine::Camera>();
  engine::Transform& held = w.transform();
  rig.advance(1);
  EXPECT_NEAR(engine::distance(held.localPosition(), {0, 0, 0}), 0, 0.005f);
  rig.hold(Control::Aim, true);
  rig.advance(1);
  EXPECT_TRUE(rig.controller->zoomed);
  EXPECT_NEAR(camera->fieldOfView, 40, 0.5f);
  EXPECT_NEAR(engine::distance(held.localPosition(), {-0.2f, 0.1f, 0.05f}), 0, 0.005f);
  // Read after the aim has settled, so that the difference below holds nothing but the look of one
  // frame.
  float yaw = rig.look->yaw;
  rig.touch->addLook({100, 0});
  rig.frames(1);
  // The 0.25 is the weapon's zoomSensitivity: the same 100 pixels turn the view a quarter as far
  // as they would from the hip.
  EXPECT_NEAR(rig.look->yaw - yaw, 100 * touch::TouchControls::kDefaultLookScale * rig.look->sensitivityX * 0.25f,
              1e-3f);
  rig.touch->setStick({1, 0});  // strafing right leans the weapon left by the aimed amount
  rig.advance(1);
  // The lean is worked out from the strafeAmount the aim state has reached by now, so the test
  // doesn't depend on how fast that amount builds up.
  EXPECT_NEAR(held.localPosition().x, -0.2f - w.strafeSideZoom * rig.aim->strafeAmount, 0.003f);
  rig.touch->setStick({});
  rig.hold(Control::Aim, false);
  rig.advance(1);
  EXPECT_NEAR(camera->fieldOfView, rig.aim->baseFieldOfView, 0.5f);
  EXPECT_NEAR(engine::distance(held.localPosition(), {0, 0, 0}), 0, 0.005f);
}

// The player starts with 100 hit points and takes two hits of 20. With blockDefenseAmt at 0.5 a
// blocked hit costs 10 and an unblocked one 20, so the remaining points tell which of the two hits
// the block took.
TEST(WeaponHandling, ABlockStopsItsShareOfWhatComesFromTheFrontAndAHitBreaksIt) {
  struct Case {
    const char* what;
    engine::Vec3 attacker;
    bool onlyMelee, hitCancels;
    float afterFirst, afterSecond;
    int blockSounds;
  };
  // Broken by the hit: 100 - 10 - 20 = 70. Held: 100 - 10 - 10 = 80. Not blocked at all: 100 - 20
  // - 20 = 60, with no block sound, since the sound goes with a hit that the block takes.
  const Case cases[] = {
      {"from the front, broken by the hit", {0, 1.6f, 10}, false, true, 90, 70, 1},
      {"from the front, held through hits", {0, 1.6f, 10}, false, false, 90, 80, 2},
      {"from behind", {0, 1.6f, -10}, false, true, 80, 60, 0},
      {"a shot at a block that stops only melee", {0, 1.6f, 10}, true, true, 80, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponRig rig;
    rig.addWeapon(1, [&](WeaponBehavior& k) {
      k.meleeSwingDelay = 0.3f;
      k.zoomIsBlock = true;
      k.blockDefenseAmt = 0.5f;
      k.onlyBlockMelee = c.onlyMelee;
      k.hitCancelsBlock = c.hitCancels;
      k.blockSound.name = "block";
    });
    rig.equipSettled(1);
    rig.hold(Control::Aim, true);
    rig.advance(0.5);
    EXPECT_TRUE(rig.aim->blocking);
    // With zoomIsBlock the Aim control raises a block in place of the zoom, so the view must stay
    // as wide as it was.
    EXPECT_NEAR(rig.cam->get<engine::Camera>()->fieldOfView, rig.aim->baseFieldOfView, 0.5f);
    rig.controller->applyDamage(20, c.attacker, false);
    EXPECT_FLOAT_EQ(rig.controller->hitPoints, c.afterFirst);
    // Aim stays held between the hits. In the first case the full 20 of the second hit therefore
    // also shows that holding the control doesn't bring a broken block straight back.
    rig.frames(1);
    rig.controller->applyDamage(20, c.attacker, false);
    EXPECT_FLOAT_EQ(rig.controller->hitPoints, c.afterSecond);
    EXPECT_EQ(rig.playsOf("block"), c.blockSounds);
  }
}

TEST(WeaponHandling, TheCrosshairShowsAsTheWeaponAsksAimingAndNot) {
  struct Case {
    bool showAiming, showZoomed, aim, shown;
  };
  // Sets one flag at a time and tries it with Aim released and held. showAimingCrosshair acts
  // while Aim is not held, in spite of its name, and showZoomedCrosshair acts while it is.
  const Case cases[] = {
      {true, false, false, true}, {true, false, true, false}, {false, true, false, false}, {false, true, true, true}};
  for (const Case& c : cases) {
    WeaponRig rig;
    auto& crosshair = rig.e.createObject("Crosshair").add<kit::Crosshair>();
    rig.controller->crosshair = &crosshair;
    rig.rifle([&](WeaponBehavior& r) {
      r.showAimingCrosshair = c.showAiming;
      r.showZoomedCrosshair = c.showZoomed;
    });
    rig.hold(Control::Aim, c.aim);
    rig.frames(3);
    // The three flags are printed on a failure because this loop has no trace to name the failing
    // row.
    EXPECT_EQ(crosshair.enabled(), c.shown) << c.showAiming << c.showZoomed << c.aim;
  }
}

TEST(WeaponHandling, DeadZoneAimingTurnsTheWeaponFirstWithinItsBounds) {
  WeaponRig rig;
  rig.rifle([](WeaponBehavior& r) { r.horizontalDZ = 20; });
  rig.look->dzAiming = true;
  rig.frames(2);
  auto* mount = rig.pivot->get<kit::WeaponMount>();
  float degreesPerPixel = touch::TouchControls::kDefaultLookScale * rig.look->sensitivityX;
  float yaw = rig.look->yaw;
  rig.touch->addLook({15 / degreesPerPixel, 0});  // 15 degrees: inside the dead zone
  rig.frames(1);
  EXPECT_NEAR(rig.look->yaw, yaw, 1e-3f);
  EXPECT_NEAR(mount->deadZoneAngles.x, 15, 1e-3f);
  rig.touch->addLook({10 / degreesPerPixel, 0});  // 5 degrees past its edge turn the view
  rig.frames(1);
  EXPECT_NEAR(mount->deadZoneAngles.x, 20, 1e-3f);
  EXPECT_NEAR(rig.look->yaw - yaw, 5, 1e-3f);
  EXPECT_NEAR(rig.pivot->transform.localEulerAngles().y, 20, 0.01f);
  rig.look->dzAiming = false;
  rig.advance(2);
  EXPECT_NEAR(mount->deadZoneAngles.x, 0, 0.01f);
}

// Behind the character every drag turns the view, whatever dead zone the weapon has.
TEST(WeaponHandling, TheThirdPersonViewTurnsWithEveryDrag) {
  WeaponRig rig;
  rig.rifle([](WeaponBehavior& r) { r.horizontalDZ = 20; });
  rig.press(Control::View);
  rig.frames(2);
  ASSERT_TRUE(rig.camera->thirdPersonActive);
  float degreesPerPixel = touch::TouchControls::kDefaultLookScale * rig.look->sensitivityX;
  for (float degrees : {15.0f, 5.0f, -30.0f}) {
    float yaw = rig.look->yaw;
    rig.touch->addLook({degrees / degreesPerPixel, 0});
    rig.frames(1);
    EXPECT_NEAR(rig.look->yaw - yaw, degrees, 1e-3f);
    EXPECT_NEAR(rig.pivot->get<kit::WeaponMount>()->deadZoneAngles.x, 0, 1e-3f);
  }
}

TEST(WeaponHandling, ProneAndSprintReloadHaveTheirWriters) {
  WeaponRig rig;
  WeaponBehavior& w = rig.rifle();
  // Prone is a toggle: one press lies down and the next stands up, with a frame after each press
  // for the walker to take it in.
  rig.press(Control::Prone);
  rig.frames(1);
  EXPECT_TRUE(rig.walker->prone);
  rig.press(Control::Prone);
  rig.frames(1);
  EXPECT_FALSE(rig.walker->prone);

  // Leaves room in the magazine, so that the reload asked for below has something to load.
  w.bulletsLeft = 5;
  rig.touch->setStick({0, 1});
  rig.hold(Control::Sprint, true);
  rig.advance(0.5);
  // The rest means something only if the reload starts during a sprint, so the test stops here if
  // there is none.
  ASSERT_TRUE(rig.walker->sprintActive);
  rig.press(Control::Reload);
  rig.frames(2);
  EXPECT_TRUE(rig.aim->reloading);
  EXPECT_TRUE(rig.walker->sprintReload);
  EXPECT_FALSE(rig.walker->sprintActive);
  // Letting go for a frame makes the next hold a fresh sprint input, not the one that was already
  // down when the reload began.
  rig.hold(Control::Sprint, false);
  rig.frames(1);
  rig.hold(Control::Sprint, true);  // sprinting again doesn't cut the sprint reload
  rig.advance(w.reloadTime + 0.2);
  EXPECT_EQ(w.bulletsLeft, w.bulletsPerClip);
  EXPECT_FALSE(rig.walker->sprintReload);
}

TEST(WeaponHandling, AKnifeCloseBehindAnUnawareEnemyCanBackstab) {
  struct Case {
    const char* what;
    float distance, facing;  // the enemy's yaw: 0 looks away from the player
    bool hunting, can;
  };
  // The first row can backstab, and the others each change one thing in it: the distance, the
  // enemy's yaw or whether it hunts. A failure therefore points at one condition.
  const Case cases[] = {{"behind, unaware", 1.5f, 0, false, true},
                        {"too far", 4, 0, false, false},
                        {"facing the player", 1.5f, 180, false, false},
                        {"hunting the player", 1.5f, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponRig rig;
    rig.controller->view = rig.cam;
    rig.addWeapon(1, [](WeaponBehavior& k) { k.meleeSwingDelay = 0.3f; });
    rig.equipSettled(1);
    SceneObject& enemy = rig.e.createObject("Enemy");
    enemy.transform.setPosition({0, 0, c.distance});
    enemy.transform.setEulerAngles({0, c.facing, 0});
    auto& brain = enemy.add<kit::NpcBrain>();
    // Without a sight range the enemy doesn't notice the player by itself, so its awareness is
    // what the row sets. Otherwise the enemy that faces the player could be refused for hunting
    // and not for its facing.
    brain.sightRange = 0;
    SceneObject& body = rig.e.createObject("Body", &enemy);
    body.layer = 13;
    body.transform.setLocalPosition({0, 1.6f, 0});
    body.add<engine::BoxCollider>().size = {0.6f, 0.6f, 0.6f};
    rig.frames(2);
    // Set after the brain has run for two frames, so that nothing it does on starting can
    // overwrite the value; the frame that follows lets the controller take it into account.
    brain.huntPlayer = c.hunting;
    rig.frames(1);
    EXPECT_EQ(rig.controller->canBackstab, c.can);
  }
}

TEST(WeaponHandling, AClimbEdgeTakesThePlayerUpWithTheWeaponLoweredAndOntoTheRoof) {
  WeaponRig rig;
  rig.rifle();
  // With gravity on, a height of 4 at the end means that the player rests on the roof and doesn't
  // hang in the air beside or above it.
  rig.walker->useGravity = true;
  auto& body = rig.player->add<engine::Rigidbody>();  // as on the shipped rig: it meets triggers
  // The physics doesn't push a kinematic body about, so the walker stays in charge of where the
  // player goes.
  body.isKinematic = true;
  body.useGravity = false;
  SceneObject& ground = rig.e.createObject("Ground");
  ground.transform.setPosition({0, -0.5f, 0});
  ground.add<engine::BoxCollider>().size = {50, 1, 50};
  SceneObject& house = rig.e.createObject("House");
  // The ground's top is at y 0. The house spans y 0 to 4 and z 1 to 7, which gives the two numbers
  // checked at the end: a roof at 4 and a front wall at z 1.
  house.transform.setPosition({0, 2, 4});
  house.add<engine::BoxCollider>().size = {6, 4, 6};
  SceneObject& edge = rig.e.createObject("Climb Edge");
  edge.tag = "Ladder";
  // The volume spans z 0.1 to 1.1 and y 0 to 5. It starts just in front of the player, reaches the
  // wall and ends a unit above the roof, so the climb isn't cut off below the top.
  edge.transform.setPosition({0, 2.5f, 0.6f});
  auto& volume = edge.add<engine::BoxCollider>();
  volume.isTrigger = true;
  volume.size = {3, 5, 1};
  rig.frames(2);
  ASSERT_EQ(rig.walker->climbEdge.get(), &volume);  // the player stands in it
  rig.touch->setStick({0, 1});
  rig.advance(1);
  EXPECT_TRUE(rig.walker->climbing);
  EXPECT_TRUE(rig.walker->lowerGunForClimb);
  EXPECT_TRUE(rig.walker->hideWeapon);
  EXPECT_GT(rig.player->transform.position().y, 2);
  // Forward stays held so that the climb goes on past the edge and carries the player in over the
  // roof. Only then is the stick released, and the climb and the hidden weapon must both have
  // ended.
  rig.advance(2);
  rig.touch->setStick({0, 0});
  rig.advance(0.5);
  EXPECT_FALSE(rig.walker->climbing);
  EXPECT_FALSE(rig.walker->hideWeapon);
  EXPECT_NEAR(rig.player->transform.position().y, 4, 0.01f);
  EXPECT_GT(rig.player->transform.position().z, 1);
}

TEST(WeaponHandling, TheBobScalesOfItsPlaceShapeHowTheWeaponBobsWhileWalking) {
  // The largest bob of the weapon's place over a second of walking, per axis, as a share of the
  // aiming state's bob at a scale of 1.
  auto walkedBob = [](Vec3 scale) {
    WeaponRig rig;
    rig.rifle([&](WeaponBehavior& w) { w.walkBobPosition = scale; });
    rig.touch->setStick({0, 1});
    Vec3 most;
    for (int i = 0; i < 60; ++i) {
      rig.frames(1);
      Vec3 b = rig.aim->weaponPositionBob;
      // Keeps magnitudes, because the bob swings to both sides and the largest swing may be a
      // negative one.
      most = {std::max(most.x, std::fabs(b.x)), std::max(most.y, std::fabs(b.y)), std::max(most.z, std::fabs(b.z))};
    }
    Vec3 unit = rig.aim->bobPlace;
    return Vec3{most.x / unit.x, most.y / unit.y, most.z / unit.z};
  };
  Vec3 plain = walkedBob({1, 1, 1});
  // A walk with no bob at all would pass the checks below as 0 = 2 * 0, so the plain run has to
  // show one first.
  EXPECT_GT(plain.y, 0.5f);
  Vec3 none = walkedBob({0, 0, 0});
  EXPECT_FLOAT_EQ(none.x + none.y + none.z, 0);
  // Three different scales, so that an axis that took its neighbour's scale would show.
  Vec3 shaped = walkedBob({2, 0, 1});
  EXPECT_NEAR(shaped.x, 2 * plain.x, 1e-3f);
  EXPECT_FLOAT_EQ(shaped.y, 0);
  EXPECT_NEAR(shaped.z, plain.z, 1e-3f);
}

TEST(WeaponHandling, FiringDropsABlockUnlessTheWeaponShootsFromIt) {
  for (bool shootFromBlock : {false, true}) {
    SCOPED_TRACE(shootFromBlock);
    WeaponRig rig;
    rig.rifle([&](WeaponBehavior& w) {
      w.zoomIsBlock = true;
      w.shootFromBlock = shootFromBlock;
    });
    rig.hold(Control::Aim, true);
    rig.frames(2);
    EXPECT_TRUE(rig.aim->blocking);
    rig.hold(Control::Fire, true);
    rig.frames(2);
    EXPECT_EQ(rig.aim->blocking, shootFromBlock);
    // Aim has been held since the start, so the block that the last check finds comes back by
    // itself once firing stops, with no new press.
    rig.hold(Control::Fire, false);
    rig.frames(2);
    EXPECT_TRUE(rig.aim->blocking);
  }
}

TEST(WeaponHandling, BackFromASprintThePivotRaisesTheWeaponByTheTimeItMayFire) {
  for (bool pistol : {false, true}) {
    SCOPED_TRACE(pistol);
    WeaponRig rig;
    WeaponBehavior& w = rig.rifle([&](WeaponBehavior& g) { g.PistolSprintAnim = pistol; });
    auto* pivot = rig.pivot->get<kit::WeaponMount>();
    rig.hold(Control::Sprint, true);
    rig.touch->setStick({0, 1});
    rig.advance(1);
    float lowered = pivot->animOffsetTarget.y;
    // Keeps the half-way check telling. At -10 a quarter is -2.5, while an even raise would still
    // be at -5, which misses by 2.5 against a tolerance of 1.5.
    ASSERT_LT(lowered, -10);
    rig.hold(Control::Sprint, false);
    rig.touch->setStick({});
    // One frame for the end of the sprint to be noticed, so that the recovery time is counted from
    // there.
    rig.frames(1);
    rig.advance(w.recoveryTimeAmt / 2);
    EXPECT_NEAR(pivot->animOffsetTarget.y, lowered / 4, 1.5f);  // eased: a quarter left half way
    rig.advance(w.recoveryTimeAmt / 2 + 0.02);
    EXPECT_NEAR(pivot->animOffsetTarget.y, 0, 0.05f);
  }
}

TEST(WeaponHandling, ASelectedWeaponComesUpUprightFromBelowOrSwungInFromTheSide) {
  for (bool upright : {false, true}) {
    SCOPED_TRACE(upright);
    WeaponRig rig;
    rig.addWeapon(1, [&](WeaponBehavior& w) { w.verticalWeapon = upright; });
    // The offset is read right after the selection, before the raise has had time to take it away.
    rig.equip(1);
    Vec3 from = rig.pivot->get<kit::WeaponMount>()->animOffsetTarget;
    // Comparing with the flag checks both ways at once: an upright weapon starts pitched about x
    // and not turned about y, and the other kind the reverse.
    EXPECT_EQ(from.x > 5, upright);
    EXPECT_EQ(from.y < -5, !upright);
    rig.advance(1);
    EXPECT_LT(rig.pivot->get<kit::WeaponMount>()->animOffsetTarget.length(), 0.1f);
  }
}

TEST(WeaponHandling, ABackstabThatLandsSlowsTimeForAMomentIfTheWeaponAsks) {
  for (bool slomo : {true, false}) {
    SCOPED_TRACE(slomo);
    WeaponRig rig;
    rig.controller->view = rig.cam;
    rig.addWeapon(1, [&](WeaponBehavior& k) {
      k.meleeSwingDelay = 0.1f;
      k.range = 2;
      k.slomoBackstab = slomo;
    });
    rig.equipSettled(1);
    kit::NpcHealth& enemy = rig.enemy("Enemy", 1.5f);
    rig.frames(2);
    ASSERT_TRUE(rig.controller->canBackstab);
    rig.hold(Control::Fire, true);
    rig.frames(1);
    rig.hold(Control::Fire, false);
    // Just past the swing delay of 0.1 s, when the blow has landed and the slow motion has begun
    // but not run out.
    rig.advance(0.12);
    // The enemy starts with 500 hit points. Fewer prove that the swing struck, without which an
    // unchanged time scale would say nothing about the flag.
    ASSERT_LT(enemy.hitPoints, 500);
    EXPECT_FLOAT_EQ(rig.e.time().timeScale, slomo ? rig.controller->backstabTimeScale : 1.0f);
    EXPECT_EQ(rig.controller->slomoActive(), slomo);
    rig.advance(rig.controller->backstabSlomoTime + 0.05);
    EXPECT_FLOAT_EQ(rig.e.time().timeScale, 1);
  }
  // A pause that comes during the slow motion is left alone when it ends.
  WeaponRig rig;
  rig.controller->view = rig.cam;
  rig.addWeapon(1, [](WeaponBehavior& k) {
    k.meleeSwingDelay = 0.1f;
    k.range = 2;
  });
  rig.equipSettled(1);
  rig.enemy("Enemy", 1.5f);
  rig.frames(2);
  rig.hold(Control::Fire, true);
  rig.frames(1);
  rig.hold(Control::Fire, false);
  rig.advance(0.12);
  ASSERT_TRUE(rig.controller->slomoActive());
  rig.e.time().timeScale = 0;
  // The slow motion must run out even though the time scale is 0, so its length can't be counted
  // in scaled time. Its end must not write 1 over the 0 either, or the pause would be lifted.
  rig.advance(1);
  EXPECT_FALSE(rig.controller->slomoActive());
  EXPECT_FLOAT_EQ(rig.e.time().timeScale, 0);
}

// The third-person body poses as the weapon's third-person fields say: each swing to its side over
// its own time, an offhand strike as a bash or a turn, a pump after a shot, and the animation set.
TEST(WeaponHandling, TheThirdPersonBodyTakesTheWeaponsActionsAsItsFieldsSay) {
  // Puts a third-person body under the player before a weapon is selected. The returned component
  // belongs to the rig's scene, so the reference must not be used after the rig is gone.
  auto rigWithBody = [](WeaponRig& rig) -> kit::ThirdPersonCharacter& {
    SceneObject& body = rig.e.createObject("Third Person Body", rig.player);
    auto& tp = body.add<kit::ThirdPersonCharacter>();
    tp.model = &rig.e.createObject("Model", &body);
    tp.animator = &body.add<engine::Animator>();
    return tp;
  };
  {
    SCOPED_TRACE("swings");
    WeaponRig rig;
    kit::ThirdPersonCharacter& tp = rigWithBody(rig);
    rig.addWeapon(1, [](WeaponBehavior& k) {
      k.meleeSwingDelay = 0.1f;
      k.fireRate = 1;
      // Unequal times tell the sides apart: 0.25 s in, the left swing is half way, while one of
      // 0.2 s would already be over.
      k.tpSwingTimeL = 0.5f;
      k.tpSwingTimeR = 0.2f;
      k.tpWeaponAnimType = 3;
    });
    rig.equipSettled(1);
    EXPECT_EQ(tp.animator->getInteger("WeaponType"), 3);
    rig.hold(Control::Fire, true);
    rig.frames(1);
    rig.hold(Control::Fire, false);
    rig.advance(0.25);
    EXPECT_GT(tp.pose.z, 5);  // half way through the left swing
    rig.advance(0.3);
    EXPECT_NEAR(tp.pose.z, 0, 1e-3f);
    // Together with the waits above this passes the fireRate of 1 s (0.25 + 0.3 + 0.5 = 1.05), so
    // the next press swings again, this time to the right.
    rig.advance(0.5);
    rig.hold(Control::Fire, true);
    rig.frames(1);
    rig.hold(Control::Fire, false);
    rig.advance(0.1);
    EXPECT_LT(tp.pose.z, -5);  // half way through the right one
    rig.advance(0.15);
    EXPECT_NEAR(tp.pose.z, 0, 1e-3f);
  }
  // The pose a rifle's body takes `seconds` after the control was held for a frame.
  auto poseAfter = [&](const std::function<void(WeaponBehavior&)>& configure, Control c, double seconds) {
    WeaponRig rig;
    kit::ThirdPersonCharacter& tp = rigWithBody(rig);
    rig.rifle(configure);
    rig.hold(c, true);
    rig.frames(1);
    rig.hold(c, false);
    rig.advance(seconds);
    return tp.pose;
  };
  // Belongs to no scene and only lends its default durations, which the bodies in the rigs also
  // use since nothing here changes them.
  const kit::ThirdPersonCharacter timings;
  for (bool bash : {false, true}) {
    SCOPED_TRACE(bash ? "a bash" : "a strike");
    Vec3 pose = poseAfter(
        [&](WeaponBehavior& g) {
          g.offhandMeleeAttack = true;
          g.tpOffhandMeleeIsBash = bash;
        },
        Control::Melee, timings.strikeTime / 2);
    EXPECT_EQ(pose.x > 5, bash);
    EXPECT_EQ(pose.y < -5, !bash);
  }
  for (bool pump : {false, true}) {
    SCOPED_TRACE(pump ? "a pump" : "no pump");
    Vec3 pose = poseAfter(
        [&](WeaponBehavior& g) {
          g.semiAuto = true;
          g.tpUseShotgunAnims = pump;
        },
        Control::Fire, 0.15 + timings.pumpTime / 2);
    EXPECT_EQ(pose.x > 5, pump);
  }
}

TEST(WeaponHandling, ADrawBringsTheWeaponBackAndAReloadsClosingStepHoldsOffAiming) {
  WeaponRig rig;
  rig.addWeapon(13, [](WeaponBehavior& w) {
    w.fireOnRelease = true;
    w.doReload = false;
    w.ammo = 5;
    w.maxHoldTime = 1;
    w.pullBackAmt = 0.1f;
    // With the hip place at zero, and the walking bob off in the next line, the draw is what
    // remains to move the weapon, so its z can be compared with pullBackAmt directly.
    w.unzoomXPosition = w.unzoomYPosition = w.unzoomZPosition = 0;
    w.walkBobPosition = Vec3{};
  });
  WeaponBehavior& bow = rig.equipSettled(13);
  rig.hold(Control::Fire, true);
  // Longer than maxHoldTime, so the draw has reached its limit and the weapon is back by the whole
  // 0.1.
  rig.advance(1.5);
  EXPECT_NEAR(bow.transform().localPosition().z, -0.1f, 0.005f);  // a full draw
  rig.hold(Control::Fire, false);
  rig.advance(1);
  EXPECT_NEAR(bow.transform().localPosition().z, 0, 0.005f);

  WeaponBehavior& w = rig.rifle();
  // Stamped by hand, as if the closing step of a reload had begun at this moment; no reload has to
  // be played through.
  w.reloadLastStartTime = static_cast<float>(rig.e.time().time);
  rig.hold(Control::Aim, true);
  // Aim is held the whole time. It is refused 0.1 s before the closing step ends and granted 0.1 s
  // after, without a new press.
  rig.advance(w.reloadLastTime - 0.1);
  EXPECT_FALSE(rig.controller->zoomed);
  rig.advance(0.2);
  EXPECT_TRUE(rig.controller->zoomed);
}

// The weapon's running values that the kit follows: a weapon coming up (`readyTimeAmt`) is not
// aimed yet and the view rises with it; a draw let go (`releaseTimer`) nods the view; the
// third-person body stops the firing while it crawls (`disableFiring`) and holds the muzzle effects
// back while it has no gun to show them at (`muzzActive`).
TEST(WeaponHandling, TheKitFollowsTheReadyWaitTheReleaseAndTheBodysLimits) {
  // Gives the pitch as a signed angle, positive downwards. Euler angles may wrap, so a view tilted
  // up by one degree can read as 359, and this turns it into -1.
  auto pitch = [](WeaponRig& rig) { return kit::deltaAngle(0, rig.cam->transform.localEulerAngles().x); };
  struct Case {
    const char* name;
    std::function<void(WeaponRig&)> check;
  };
  const Case cases[] = {
      {"ready wait",
       [&](WeaponRig& rig) {
         rig.addWeapon(14);
         rig.addWeapon(15, [](WeaponBehavior& w) {
           w.bulletsLeft = 30;
           w.readyTime = 0.8f;
         });
         rig.equipSettled(14);
         // Held before the switch, so that the ready wait of the new weapon is what holds the aim
         // back. The checks come at 0.6 s and at 1 s, on either side of the readyTime of 0.8.
         rig.hold(Control::Aim, true);
         WeaponBehavior& w = rig.equip(15);
         EXPECT_EQ(w.readyTimeAmt, 0.8f);
         EXPECT_GT(pitch(rig), 1);  // lowered as the weapon starts coming up
         EXPECT_FALSE(rig.controller->zoomed);
         rig.advance(0.6);
         EXPECT_FALSE(rig.controller->zoomed);
         rig.advance(0.4);
         EXPECT_TRUE(rig.controller->zoomed);
         rig.advance(0.5);
         EXPECT_NEAR(pitch(rig), 0, 0.05f);
       }},
      {"release",
       [&](WeaponRig& rig) {
         rig.addWeapon(13, [](WeaponBehavior& w) {
           w.fireOnRelease = true;
           w.doReload = false;
           w.ammo = 5;
           // Without a kick from the shot, the tilt measured below can come only from the nod.
           w.kickUp = w.kickSide = 0;
         });
         WeaponBehavior& bow = rig.equipSettled(13);
         EXPECT_NEAR(pitch(rig), 0, 0.05f);  // the level's first release stamp shows no nod
         rig.hold(Control::Fire, true);
         rig.advance(1);
         rig.hold(Control::Fire, false);
         rig.advance(0.15);
         // releaseTimer is the time of the release and not a countdown; an age under 0.3 s shows
         // that letting go of Fire has just stamped it.
         EXPECT_LT(static_cast<float>(rig.e.time().time) - bow.releaseTimer, 0.3f);
         EXPECT_GT(pitch(rig), 0.5f);  // nodding forwards
         rig.advance(1);
         EXPECT_NEAR(pitch(rig), 0, 0.05f);
       }},
      {"body limits",
       [&](WeaponRig& rig) {
         SceneObject& body = rig.e.createObject("Third Person Body", rig.player);
         auto& tp = body.add<kit::ThirdPersonCharacter>();
         tp.model = &rig.e.createObject("Model", &body);
         WeaponBehavior& w = rig.rifle();
         rig.camera->thirdPersonChosen = true;
         rig.frames(2);
         EXPECT_FALSE(w.muzzActive);  // no gun in the body's hands
         auto shoot = [&] {
           rig.hold(Control::Fire, true);
           rig.frames(1);
           rig.hold(Control::Fire, false);
           rig.advance(0.2);
         };
         shoot();
         // The bullet is spent at once, although its effects have to wait for a gun.
         EXPECT_EQ(w.bulletsLeft, 29);
         EXPECT_EQ(rig.effects->tracerCount, 0);  // the shot's effects wait
         tp.gun = &rig.e.createObject("Gun", tp.model.get());
         rig.frames(2);
         EXPECT_TRUE(w.muzzActive);
         EXPECT_EQ(rig.effects->tracerCount, 1);  // and play once the body holds a gun
         rig.walker->prone = true;
         rig.touch->setStick({0, 1});
         rig.advance(0.5);
         EXPECT_TRUE(w.disableFiring);
         shoot();
         EXPECT_EQ(w.bulletsLeft, 29);  // no shot while the body crawls
         // The player is still prone with the stick forward, so it is the change of view alone
         // that lifts the body's limits.
         rig.camera->thirdPersonChosen = false;
         rig.frames(2);
         EXPECT_FALSE(w.disableFiring);
         EXPECT_TRUE(w.muzzActive);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeaponRig rig;
    c.check(rig);
  }
}
