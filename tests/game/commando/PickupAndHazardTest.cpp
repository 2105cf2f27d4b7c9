// Pickups, the rocket launcher and its rockets, enemy health bars and the small map wiring, walked
// into through real trigger contacts.
#include <gtest/gtest.h>

#include "game/Registration.h"
#include "game/commando/CompanionWiring.h"
#include "game/commando/EnemyHealthbar.h"
#include "game/commando/Hazards.h"
#include "game/commando/Pickups.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponInventory.h"
#include "support/Harness.h"
#include "tests/game/ambient/TemplateScene.h"

using namespace engine;
using namespace game;

namespace {

// The tests build small scenes on one fixture, whose constructor registers the components and then
// adds physics and audio to the harness engine. walker() makes a kinematic ball and pickup() a
// trigger box at the origin; visit() puts the ball in the box and takes it out again, and the
// tests then read what the components did. glow points at the effect of the latest pickup() call,
// so a second pickup in one test replaces it. Time moves in frames of 0.02 s, so delays are
// checked a little before and a little after the moment they end.
class MapPieces : public ::testing::Test {
 protected:
  MapPieces() {
    registerAll(h.engine().registry());
    addPhysics(h.engine());
    audio = &addAudio(h.engine(), std::string(GAME_SOURCE_DIR) + "/content");
  }

  // A ball that walks in and out of trigger volumes along x.
  SceneObject& walker(const std::string& name, const std::string& tag) {
    // The ball has a radius of 0.5 and waits at x = -5, so it ends at x = -4.5, well clear of a
    // pickup box that begins at x = -1. It is kinematic because the tests place it through its
    // transform; gravity or a push would otherwise move it between the checks.
    SceneObject& o = h.engine().createObject(name);
    o.tag = tag;
    o.transform.setPosition({-5, 0, 0});
    o.add<SphereCollider>().radius = 0.5f;
    o.add<Rigidbody>().isKinematic = true;
    return o;
  }
  // A trigger volume at the origin, with its glow effect.
  SceneObject& pickup(const std::string& name) {
    SceneObject& o = h.engine().createObject(name);
    auto& box = o.add<BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    glow = &h.engine().createObject(name + " glow", &o);
    return o;
  }
  // The way back out matters as much as the way in: the next visit counts as a new entry because
  // the ball has left the volume. Both moves get two frames, so the physics step sees the ball at
  // each place.
  void visit(SceneObject& who) {
    who.transform.setPosition({0, 0, 0});
    h.frames(2);
    who.transform.setPosition({-5, 0, 0});
    h.frames(2);
  }

  harness::Harness h{0.02f};
  AudioSystem* audio = nullptr;
  SceneObject* glow = nullptr;
};

}  // namespace

TEST_F(MapPieces, GrenadePickupSetsThreeGrenadesOnEveryVisitAndStays) {
  SceneObject& pivot = h.engine().createObject("Weapon Pivot V Bob");
  // Thirteen weapons give the indices 0 to 12, so the grenades are the last child. They are all
  // inactive, so the pickup has to reach a weapon the player isn't holding.
  for (int i = 0; i < 13; ++i)
    h.engine().createObject("Weapon " + std::to_string(i), &pivot).setActive(false);
  auto& grenade = pivot.child(12)->add<WeaponBehavior>();
  SceneObject& box = pickup("Grenades");
  box.add<GiveGernade>().Particles = glow;
  SceneObject& player = walker("FPS Player", "Player");
  SceneObject& enemy = walker("Enemy", "Untagged");

  grenade.ammo = 5;
  // The enemy goes first: without the "Player" tag neither the ammo nor the glow may change.
  visit(enemy);
  EXPECT_EQ(grenade.ammo, 5);
  EXPECT_TRUE(glow->activeSelf());
  // Starting from 5 and from 0 tells setting from adding: adding three would give 8 in the first
  // round, while both rounds must end at 3.
  for (int before : {5, 0}) {
    SCOPED_TRACE(before);
    grenade.ammo = before;
    visit(player);
    EXPECT_EQ(grenade.ammo, 3);
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_TRUE(box.activeSelf());
    // The pickup switched its glow off, so it is lit again here; otherwise the next round's check
    // would pass without the pickup doing anything.
    glow->setActive(true);
  }
}

TEST_F(MapPieces, HealthPickupSetsExactlyAHundredWhateverThePlayerHad) {
  SceneObject& box = pickup("Health");
  box.add<IncreseHealth>().Particles = glow;
  SceneObject& player = walker("FPS Player", "Player");
  auto& controller = player.add<kit::PlayerController>();
  // The three values lie below, at and above the result. 150 comes down to 100, so the pickup
  // assigns the value and doesn't merely top up a wounded player.
  for (float before : {20.0f, 100.0f, 150.0f}) {
    SCOPED_TRACE(before);
    controller.hitPoints = before;
    visit(player);
    EXPECT_EQ(controller.hitPoints, 100.0f);
    EXPECT_FALSE(glow->activeSelf());
    glow->setActive(true);
  }
}

TEST_F(MapPieces, GlowingPickupsTurnAHundredDegreesASecondAboutTheirOwnZ) {
  SceneObject& grenades = h.engine().createObject("Grenades");
  grenades.add<GiveGernade>();
  SceneObject& health = h.engine().createObject("Health");
  health.add<IncreseHealth>();
  // Half a second at 100 degrees a second makes 50 degrees, which is the angle compared below.
  // Both objects start unrotated, and neither has a collider or a glow, so the turning must work
  // without them.
  h.advance(0.5);
  for (SceneObject* o : {&grenades, &health})
    EXPECT_LT(angleBetween(o->transform.rotation(), Quat::euler({0, 0, 50})), 0.05f) << o->name;
}

TEST_F(MapPieces, GunPickupHandsOverSlotFourteenOnTheFirstVisitOnly) {
  SceneObject& holder = h.engine().createObject("FPS Weapons");
  // Fifteen children are needed for slot 14 to exist, as the slots count from 0.
  for (int i = 0; i < 15; ++i) h.engine().createObject("Slot " + std::to_string(i), &holder);
  auto& inventory = holder.add<kit::WeaponInventory>();
  SceneObject& box = pickup("Gun pickup");
  SceneObject& model = h.engine().createObject("Gun on the ground", &box);
  auto& gun = box.add<pickupgun>();
  gun.Particles = glow;
  gun.weapon = &model;
  SceneObject& player = walker("FPS Player", "Player");

  visit(player);
  // The starting slot is written at the contact itself, while the current slot is read after a
  // further second, which leaves the inventory time to change weapons.
  EXPECT_EQ(inventory.startingSlot, 14);
  h.advance(1);
  EXPECT_EQ(inventory.currentSlot, 14);
  EXPECT_FALSE(box.get<BoxCollider>()->enabled());
  EXPECT_FALSE(model.activeSelf());
  EXPECT_FALSE(glow->activeSelf());

  // Choosing slot 2 makes a second handover visible: if the pickup still worked, the visit would
  // bring slot 14 back. Its collider is off after the first visit, so there is no contact left to
  // react to.
  inventory.selectWeapon(2);
  visit(player);
  h.advance(1);
  EXPECT_EQ(inventory.currentSlot, 2);
}

TEST_F(MapPieces, LauncherFiresEveryTwoSecondsWithTheSoundOnEveryOtherShot) {
  // The launcher copies this template. Without gravity a copy keeps its launch height, which the
  // last check relies on.
  SceneObject& rocket = h.engine().scene().createTemplate("Rocket");
  rocket.add<Rigidbody>().useGravity = false;
  SceneObject& launcher = h.engine().createObject("Launcher");
  launcher.transform.setPosition({1, 2, 3});
  // A yaw of 90 degrees turns forward from +z to +x, so the speed of 6 must show up in v.x and
  // leave v.z at zero.
  launcher.transform.setEulerAngles({0, 90, 0});
  launcher.add<AudioSource>();
  // The launcher gets no reference to this object, yet the copies are expected under it, so it is
  // found by its name and the spelling has to match.
  SceneObject& holder = h.engine().createObject("Instaniateobjects");
  auto& fire = launcher.add<FireProjectile>();
  fire.projectile.object = &rocket;
  fire.SpawnMissile.name = "button_back_click";
  fire.speed = 6;

  // This stops one frame short of the first shot at 1 s. The next call runs on to 5.5 s, after the
  // third shot and well before a fourth at 7 s.
  h.advance(0.98);
  EXPECT_EQ(holder.transform.childCount(), 0u);
  h.advance(5.5 - 0.98);
  ASSERT_EQ(holder.transform.childCount(), 3u);  // at 1, 3 and 5 s
  int sounds = 0;
  for (const auto& p : audio->plays()) sounds += p.clip == "button_back_click";
  EXPECT_EQ(sounds, 2);  // at 1 and 5 s
  for (SceneObject* copy : holder.transform.children()) {
    Vec3 v = copy->get<Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 6, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
  }
  EXPECT_NEAR(holder.child(2)->transform.position().y, 2, 1e-3f);
}

TEST_F(MapPieces, RocketExplodesInABlastVolumeAndIsGoneASecondLater) {
  SceneObject& blast = pickup("Blast zone");
  blast.tag = "Blast";
  SceneObject& rocket = walker("Rocket", "Untagged");
  rocket.add<rocketscript>();
  SceneObject& explosion = h.engine().createObject("Explosion", &rocket);
  explosion.setActive(false);
  auto& effect = explosion.add<ParticleSystem>();
  // With playing on awake turned off, showing the explosion doesn't start the effect, so
  // isPlaying() below proves that the rocket started it.
  effect.playOnAwake = false;
  // The reference turns false once the rocket is destroyed, so it can be asked at the end when a
  // plain C++ reference could not.
  Ref<SceneObject> alive(&rocket);

  // The same kind of trigger without the "Blast" tag, ten units up and so clear of the blast zone.
  // Touching it must not set the rocket off.
  SceneObject& plain = pickup("Plain zone");
  plain.transform.setPosition({0, 10, 0});
  rocket.transform.setPosition({0, 10, 0});
  h.frames(3);
  EXPECT_FALSE(explosion.activeSelf());

  rocket.transform.setPosition({0, 0, 0});
  h.frames(2);
  EXPECT_TRUE(explosion.activeSelf());
  EXPECT_TRUE(effect.isPlaying());
  // The contact came within the two frames before, so this check falls at most 0.94 s after it.
  // The next 0.2 s carry the test past the full second, when the rocket must be gone.
  h.advance(0.9);
  EXPECT_TRUE(alive);
  h.advance(0.2);
  EXPECT_FALSE(alive);
}

TEST_F(MapPieces, HealthBarFollowsTheEnemyAndGivesWayToTheDeathEffect) {
  struct Case {
    const char* name;
    void (*end)(Engine&, SceneObject& enemy);
  };
  // The enemy can end in two ways, and the bar must cope with both: its health reaches zero while
  // the object stays, or the object itself disappears and there is no health left to read.
  const Case cases[] = {
      {"health runs out", [](Engine&, SceneObject& enemy) { enemy.get<kit::NpcHealth>()->hitPoints = 0; }},
      {"enemy removed", [](Engine& e, SceneObject& enemy) { e.destroy(enemy); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& enemy = h.engine().createObject("Enemy");
    auto& health = enemy.add<kit::NpcHealth>();
    SceneObject& death = h.engine().createObject("Death effect");
    death.setActive(false);
    SceneObject& background = h.engine().createObject("Bar background");
    SceneObject& bar = h.engine().createObject("Bar", &background);
    auto& hb = bar.add<EnemyHealthbar>();
    hb.healthScript = &enemy;
    hb.deathParticles = &death;
    hb.healthBg = &background;
    // The bar itself is destroyed while its background is only switched off, so the bar needs a
    // reference that can be asked after its end.
    Ref<SceneObject> barAlive(&bar);

    // 35 hit points become a fraction of 0.35, a full bar being 100. The bar shrinks along x
    // alone; y and z keep a scale of 1.
    health.hitPoints = 35;
    h.frames(2);
    EXPECT_FLOAT_EQ(hb.Enemyhealth, 0.35f);
    EXPECT_EQ(bar.transform.localScale(), (Vec3{0.35f, 1, 1}));
    c.end(h.engine(), enemy);
    h.frames(3);
    EXPECT_TRUE(death.activeSelf());
    EXPECT_FALSE(background.activeSelf());
    EXPECT_FALSE(barAlive);
  }
}

TEST_F(MapPieces, CompanionIsMarkedAndTheEdgeSwitchesItsClimbTriggerOn) {
  SceneObject& friendObj = h.engine().createObject("Companion");
  auto& health = friendObj.add<kit::NpcHealth>();
  SceneObject& marker = h.engine().createObject("Companion marker");
  marker.setActive(false);  // configured before it starts
  marker.add<CompanionScript>().Companion = &friendObj;
  EXPECT_FALSE(health.isCompanion);
  marker.setActive(true);
  EXPECT_TRUE(health.isCompanion);

  SceneObject& ledge = h.engine().createObject("Ledge");
  auto& climb = ledge.add<BoxCollider>();
  climb.isTrigger = true;
  climb.setEnabled(false);
  pickup("Edge").add<EdgeClimbTriggerActivate>().triggerToActivate = &climb;
  // An untagged visitor is enough here: unlike the pickups, the edge doesn't ask for the player.
  visit(walker("Anyone", "Untagged"));
  EXPECT_TRUE(climb.enabled());
}

TEST_F(MapPieces, TheSharedLauncherFiresItsRocketsIntoABlastZone) {
  ambienttest::TemplateScene map(R"("templates/pickups.json")", R"(
      { "name": "Instaniateobjects" },
      { "use": "RocketLauncher", "position": [0, 1, 0], "overrides": { "FireProjectile.speed": 20 } },
      { "use": "BlastZone", "position": [0, 1, 8] })");
  map.load(h.engine());
  h.frames(1);
  ASSERT_EQ(h.engine().scene().name(), "Map");
  // The launcher fires at 1 s. At a speed of 20 the rocket needs 0.4 s for the 8 units to the
  // zone's centre, so by 1.5 s it has exploded but still exists.
  h.advance(1.5);
  SceneObject* rockets = h.engine().find("Instaniateobjects");
  ASSERT_EQ(rockets->transform.childCount(), 1u);
  SceneObject* explosion = rockets->child(0)->child(0);
  EXPECT_TRUE(explosion->activeSelf());  // it reached the zone 8 units out
  // About 2.5 s have now passed: more than a second since the explosion, so the rocket is gone,
  // and still before the second shot at 3 s, so a single launch sound is expected.
  h.advance(1);
  EXPECT_EQ(rockets->transform.childCount(), 0u);
  int launches = 0;
  for (const auto& p : audio->plays()) launches += p.clip == "rocket_launch";
  EXPECT_EQ(launches, 1);
}
