// Hit resolution: damage by the struck object's layer, the shotgun's pellets and their three blood
// effects, the pass-through below water, the companion's hit box, and shots through trigger volumes.
#include <gtest/gtest.h>

#include "WeaponRig.h"
#include "platform/kit/Breakable.h"
#include "platform/kit/Explosive.h"
#include "platform/kit/FallingProp.h"
#include "platform/kit/Mine.h"

using namespace weapon_test;

namespace {

// Fixes the damage at 25 so that the tests can state the points left as plain numbers. `more` runs
// last and may override anything here; it is tested first because calling an empty std::function
// throws.
WeaponBehavior& gun(WeaponRig& rig, const std::function<void(WeaponBehavior&)>& more = {}) {
  return rig.rifle([&](WeaponBehavior& w) {
    w.damage = 25;
    if (more) more(w);
  });
}

// Holding Fire for one frame gives one shot. The second frame lets the release be noticed, so that
// a later hold counts as a new press.
void shootOnce(WeaponRig& rig) {
  rig.hold(Control::Fire, true);
  rig.frames(1);
  rig.hold(Control::Fire, false);
  rig.frames(1);
}

}  // namespace

TEST(WeaponHits, TheStruckLayerChoosesWhatTakesTheDamage) {
  using Check = std::function<bool()>;
  struct Case {
    const char* what;
    int layer;
    // The returned check keeps a pointer to the component it added, so it may be called only while
    // the rig that holds the target is alive.
    std::function<Check(SceneObject&)> receiver;  // adds it; the check tells whether it was hurt
    bool hurt;
    bool marked;  // the hit marker shows: hits on people only
  };
  auto breakable = [](SceneObject& o) -> Check {
    auto* b = &o.add<kit::Breakable>();
    return [b] { return b->hitPoints < 30; };
  };
  auto falling = [](SceneObject& o) -> Check {
    auto* f = &o.add<kit::FallingProp>();
    return [f] { return f->fallen; };
  };
  auto explosive = [](SceneObject& o) -> Check {
    auto* x = &o.add<kit::Explosive>();
    // With no radius the blast reaches nothing around it, and the row shows the shot's own effect.
    x->blastRadius = 0;
    return [x] { return x->exploded; };
  };
  auto mine = [](SceneObject& o) -> Check {
    auto* m = &o.add<kit::Mine>();
    m->blastRadius = 0;
    return [m] { return m->exploded; };
  };
  auto hitBox = [](SceneObject& o) -> Check {
    auto* health = &o.add<kit::NpcHealth>();
    o.add<kit::HitBox>();
    return [health] { return health->hitPoints < 100; };
  };
  // The same components appear on different layers: a breakable is hurt on kBreakables and on 0
  // but not on 5, and a falling object on 0 but not on kBreakables. The layer decides which
  // receivers are looked for.
  const Case cases[] = {
      {"a breakable on the breakables' layer", kBreakables, breakable, true, false},
      {"a breakable on the other damageable layer", 0, breakable, true, false},
      {"a falling object", 0, falling, true, false},
      {"an explosive", 0, explosive, true, false},
      {"a mine", 0, mine, true, false},
      {"a hit box", 0, hitBox, true, true},
      {"a falling object on the breakables' layer", kBreakables, falling, false, false},
      {"a breakable on any other layer", 5, breakable, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponRig rig;
    Check hurt = c.receiver(rig.box("Target", 5, c.layer));
    // Adds layer 5 to those that bullets strike. Without it the last row would pass merely because
    // the shot went through the target.
    gun(rig, [](WeaponBehavior& g) { g.bulletMask.bits |= 1u << 5; });
    shootOnce(rig);
    EXPECT_EQ(hurt(), c.hurt);
    EXPECT_EQ(rig.controller->hitTime > 0, c.marked);
  }
}

TEST(WeaponHits, ShotgunPelletsAllDamageButOnlyThreeShowBlood) {
  WeaponRig rig;
  kit::NpcHealth& enemy = rig.enemy("Enemy", 5);
  rig.addWeapon(20, [](WeaponBehavior& w) {
    w.projectileCount = 8;
    w.bulletsPerClip = 8;
    w.bulletsToReload = 1;
    w.bulletsLeft = 8;
    // Narrow enough for all eight pellets to strike the enemy at a distance of 5, which the damage
    // and the hit count below rely on.
    w.shotSpread = 0.02f;
    w.fireRate = 0.8f;
  });
  WeaponBehavior& w = rig.equipSettled(20);
  shootOnce(rig);
  EXPECT_EQ(w.bulletsLeft, 7);
  // Each pellet takes the weapon's full damage, while the shot as a whole costs one shell: 8 - 1 =
  // 7 left.
  EXPECT_FLOAT_EQ(enemy.hitPoints, 500 - 8 * w.damage);
  EXPECT_EQ(w.hitCount, 8);
  EXPECT_EQ(rig.effects->bloodCount, 3);
  EXPECT_EQ(rig.effects->tracerCount, 8);
  EXPECT_TRUE(enemy.brain->huntPlayer);  // it knows who shot it
  EXPECT_GT(rig.controller->hitTime, 0);  // and the hit marker shows
}

TEST(WeaponHits, AShotPassesOnceThroughWaterAndHurtsBelowWithoutAnEffect) {
  WeaponRig rig;
  // The water lies at 3 and the crate at 6 on the same line, so the shot meets the water first and
  // must go on to reach the crate.
  rig.box("Water", 3, kWater, "Water").get<engine::BoxCollider>()->isTrigger = true;
  auto& under = rig.box("Crate", 6, kBreakables).add<kit::Breakable>();
  under.hitPoints = 100;
  WeaponBehavior& w = gun(rig);
  shootOnce(rig);
  // One hit's worth exactly, 100 - 25 = 75, so passing through the water neither weakens the shot
  // nor makes it count twice.
  EXPECT_FLOAT_EQ(under.hitPoints, 100 - w.damage);
  EXPECT_EQ(rig.effects->surfaceCount, 1);  // the splash only
}

TEST(WeaponHits, TheCompanionsHitBoxShowsTheHitButTakesNoDamage) {
  struct Case {
    const char* tag;
    float hitPoints;
  };
  // The two rows differ in nothing but the tag. The untagged box passes the hit on to its parent's
  // health, 100 - 25 = 75, and the companion's leaves it at 100.
  for (Case c : {Case{"CompanionHitBox", 100}, Case{"Untagged", 75}}) {
    SCOPED_TRACE(c.tag);
    WeaponRig rig;
    SceneObject& body = rig.e.createObject("Companion");
    auto& health = body.add<kit::NpcHealth>();
    SceneObject& box = rig.box("Chest", 5, 0, c.tag);
    box.transform.setParent(&body, true);
    box.add<kit::HitBox>();
    gun(rig);
    shootOnce(rig);
    EXPECT_FLOAT_EQ(health.hitPoints, c.hitPoints);
    EXPECT_EQ(rig.effects->surfaceCount, 1);
  }
}

// Pickups, climb edges, blast zones and mission volumes are triggers on the bullet layers: shots
// and melee swings go through them. A trigger that carries a hit box (the companion's body) is struck
// as before: the hit shows, without a bullet mark (a swing never leaves one).
TEST(WeaponHits, ShotsAndSwingsPassTriggerVolumesButStrikeTriggerHitBoxes) {
  struct Case {
    const char* what;
    bool hitBox, melee;
    float crateLeft;
    int marks;
  };
  for (Case c : {Case{"a shot through a pickup volume", false, false, 75, 1},
                 Case{"a swing through a pickup volume", false, true, 75, 0},
                 Case{"a shot at the companion", true, false, 100, 0}}) {
    SCOPED_TRACE(c.what);
    WeaponRig rig;
    SceneObject& mark = rig.e.scene().createTemplate("Mark");
    // A bullet mark needs a registered pool object. With none, a count of 0 marks would say
    // nothing about the swing or the companion.
    rig.pool->registrations[2].object = &mark;
    rig.effects->bulletMarkPoolIndex = 2;
    SceneObject& volume = rig.box("Volume", c.melee ? 0.6f : 3, 0, c.hitBox ? "CompanionHitBox" : "Untagged",
                                  {2, 2, 0.6f});
    volume.get<engine::BoxCollider>()->isTrigger = true;
    if (c.hitBox) volume.add<kit::HitBox>();
    // For a swing both objects lie within the range of 2: the volume spans 0.3 to 0.9 and the
    // crate is centred at 1.4 behind it. A shot meets them at 3 and 6.
    auto& crate = rig.box("Crate", c.melee ? 1.4f : 6, kBreakables).add<kit::Breakable>();
    crate.hitPoints = 100;
    gun(rig, [&](WeaponBehavior& w) {
      if (c.melee) {
        w.meleeSwingDelay = 0.1f;
        w.range = 2;
      }
    });
    shootOnce(rig);
    // Outlasts the swing delay of 0.1 s, so that a swing has landed before anything is counted.
    rig.advance(0.2);
    EXPECT_FLOAT_EQ(crate.hitPoints, c.crateLeft);
    // One hit shows in every row: on the crate when the volume is passed through, and on the hit
    // box when that stops the shot.
    EXPECT_EQ(rig.effects->surfaceCount, 1);
    EXPECT_EQ(rig.effects->markCount, c.marks);
  }
}
