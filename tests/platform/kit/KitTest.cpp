// The kit in miniature: the inventory's switching phase, the walker, the mouse look, NPC brains
// that hunt and shoot the player, damage receivers and blasts, the object pool, impact effects, and
// the forward ray on physics.
#include <gtest/gtest.h>

#include <limits>

#include "game/Registration.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/kit/BodyPartDamage.h"
#include "platform/kit/Breakable.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/Damage.h"
#include "platform/kit/Explosive.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/InputState.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/touch/TouchControls.h"
#include "support/Harness.h"

using engine::SceneObject;
using engine::Vec3;
using touch::Control;

namespace {

// A weapon that only notes what the kit asks of it.
struct NoteWeapon : kit::CarriedWeapon {
  // Counters that the tests compare after each step, so a call made twice shows as well as one
  // left out.
  int initialized = 0, cancelled = 0, reloads = 0;
  bool noisy = false, have = true;
  void InitializeWeapon() override { ++initialized; }
  void CancelWeaponPull(bool) override { ++cancelled; }
  // Counts the request and answers true, as the count is above zero from the first call on.
  bool CheckForReload() override { return ++reloads > 0; }
  bool carried() const override { return have; }
  void pickUp() override { have = true; }
  bool inCycle() const override { return true; }
  bool spent() const override { return false; }
  bool aimable() const override { return true; }
  float aimFieldOfView() const override { return 50; }
  kit::WeaponHandling feel;
  kit::WeaponHandling handling() const override { return feel; }
  bool noisyShot() const override { return noisy; }
  void returnFromOffhandThrow() override {}
  void setBodyLimits(bool, bool) override {}
  // Held at the eye.
  kit::AimLine aimLine() const override {
    // The main camera is looked up on each call, so the line follows the view; without a camera
    // the weapon's own transform serves.
    const engine::Transform& at =
        engine::Camera::main(engine()) ? engine::Camera::main(engine())->transform() : transform();
    return {at.position(), at.forward()};
  }
};

struct Kit : ::testing::Test {
  // The engine reference, the physics and the touch controls below are all made from this harness,
  // so it has to stay the first member.
  harness::Harness h;
  engine::Engine& e = h.engine();
  engine::PhysicsWorld& physics = engine::addPhysics(e);
  touch::TouchControls& touch = touch::addTouchControls(e);
  SceneObject* player = nullptr;
  kit::PlayerController* controller = nullptr;
  kit::PlayerWalker* walker = nullptr;
  kit::WeaponInventory* inventory = nullptr;
  std::vector<NoteWeapon*> weapons;

  // Runs after the members are built and before the test body creates objects, so the types are
  // registered by the time components are added.
  void SetUp() override { game::registerAll(e.registry()); }

  // A player at the origin facing +z, with an inventory of `slots` noting weapons.
  void makePlayer(int slots = 3) {
    player = &e.createObject("FPS Player");
    player->tag = "Player";
    player->layer = 8;
    player->add<kit::InputState>();
    controller = &player->add<kit::PlayerController>();
    auto& body = player->add<engine::CapsuleCollider>();
    body.center = {0, 1, 0};
    walker = &player->add<kit::PlayerWalker>();
    // Most tests have no floor; with gravity on, the player would drop away from the heights they
    // check.
    walker->useGravity = false;
    SceneObject& holder = e.createObject("FPS Weapons", player);
    for (int i = 0; i < slots; ++i) {
      SceneObject& w = e.createObject("Slot", &holder);
      // Each slot starts hidden, which leaves it to the inventory to show the one it selects.
      w.setActive(false);
      weapons.push_back(&w.add<NoteWeapon>());
    }
    // Added after the slots, because it picks and sets up the starting weapon as it is created and
    // needs to find them then.
    inventory = &holder.add<kit::WeaponInventory>();
    // The controller was added before the walker and the inventory, so it looks for its parts
    // again now that they exist.
    controller->resolveParts();
  }

  SceneObject& wall(const std::string& name, Vec3 at, Vec3 size, int layer = 0) {
    SceneObject& o = e.createObject(name);
    o.layer = layer;
    // The position is the box's middle, so a face lies half the size away: a wall at z = 3 that is
    // 1 deep starts at 2.5.
    o.transform.setPosition(at);
    o.add<engine::BoxCollider>().size = size;
    return o;
  }
};

}  // namespace

// The stored slot picks the starting weapon; one outside the inventory, at either end of the int
// range too, shows none.
TEST_F(Kit, AStoredSlotOutsideTheInventoryShowsNoWeapon) {
  makePlayer();
  // The sniper key counts one lower than the slots, so a stored 1 means slot 2. At the top of the
  // range, adding that one would overflow an int, so the value has to be checked before the sum.
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    bool sniper;
    const char* key;
    int stored, slot;
  } cases[] = {{false, "SelectedGunIndex", 2, 2},  {false, "SelectedGunIndex", -5, -1},
               {false, "SelectedGunIndex", kMax, -1}, {true, "gunSelected", 1, 2},
               {true, "gunSelected", kMax, -1},       {true, "gunSelected", kMin, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    // Both keys go back to 0 first, so that a case depends only on the one value it stores.
    h.settings().setInt("SelectedGunIndex", 0);
    h.settings().setInt("gunSelected", 0);
    h.settings().setInt(c.key, c.stored);
    inventory->sniperMode = c.sniper;
    // Called again by hand to make the inventory read the settings anew without building another
    // player.
    inventory->onCreate();
    EXPECT_EQ(inventory->currentSlot, c.slot);
    // With a slot of -1 no index matches, so all weapons must be hidden.
    for (std::size_t i = 0; i < weapons.size(); ++i)
      EXPECT_EQ(weapons[i]->object().activeSelf(), static_cast<int>(i) == c.slot);
  }
}

TEST_F(Kit, TheInventoryHidesEverythingWhileSwitchingThenSetsTheNewWeaponUp) {
  makePlayer();
  EXPECT_EQ(inventory->currentSlot, 0);  // "SelectedGunIndex" reads 0
  EXPECT_EQ(weapons[0]->initialized, 1);
  // Selecting only begins the switch: the old weapon's pull is cancelled and all slots are hidden
  // until switchTime is over, and only then is the new one set up.
  inventory->selectWeapon(2);
  EXPECT_TRUE(inventory->switching);
  EXPECT_EQ(weapons[0]->cancelled, 1);
  for (auto* w : weapons) EXPECT_FALSE(w->object().activeSelf());
  // The extra 0.02 s carries the clock safely past the end of the switch.
  h.advance(inventory->switchTime + 0.02);
  EXPECT_FALSE(inventory->switching);
  EXPECT_EQ(inventory->currentSlot, 2);
  EXPECT_EQ(weapons[2]->initialized, 1);
  EXPECT_TRUE(weapons[2]->object().activeSelf());

  // Cycling skips weapons not carried and cancels the current one's pull first.
  weapons[0]->have = false;
  touch.press(Control::WeaponSwitch);
  h.frames(1);
  EXPECT_EQ(weapons[2]->cancelled, 1);
  h.advance(inventory->switchTime + 0.02);
  // From slot 2 the cycle wraps round to 0, which is not carried, and so stops at 1.
  EXPECT_EQ(inventory->currentSlot, 1);
  EXPECT_EQ(inventory->startingSlot, 1);
}

TEST_F(Kit, TheWalkerMovesSprintsCrouchesAndEndsASprintForAReload) {
  makePlayer();
  // Choosing the slot already held still runs a full switch, which accounts for the first of the
  // two cancels counted below.
  inventory->selectWeapon(0);
  // Waits until the switch is over, so the sprint and the reload meet a weapon that is ready.
  h.advance(0.5);
  touch.setStick({0, 1});
  h.advance(1);
  // One second at full stick covers about walkSpeed units; the tolerance leaves room for getting
  // up to speed.
  EXPECT_NEAR(player->transform.position().z, walker->walkSpeed, 0.3f);
  touch.setHeld(Control::Sprint, true);
  h.frames(1);
  EXPECT_TRUE(walker->sprintActive);
  EXPECT_EQ(weapons[0]->cancelled, 2);  // the switch, then the sprint
  touch.press(Control::Reload);
  h.frames(1);
  EXPECT_EQ(weapons[0]->reloads, 1);
  // The sprint control is still held at this point, so it is the reload that ended the sprint.
  EXPECT_FALSE(walker->sprintActive);
  touch.setHeld(Control::Sprint, false);
  touch.press(Control::Crouch);
  // The camera height moves to its crouched value over time, and a second is enough for it to
  // arrive.
  h.advance(1);
  EXPECT_TRUE(walker->crouched);
  EXPECT_FLOAT_EQ(walker->midPos, walker->crouchCamHeight);
  EXPECT_GT(walker->playerHeightMod, 0.3f);
}

TEST_F(Kit, TheWalkerStopsAtAWallAndSlidesAlongOneItMeetsAtAnAngle) {
  makePlayer();
  wall("Wall", {0, 1.5f, 3}, {10, 3, 1});  // its face at z = 2.5
  touch.setStick({0, 1});
  h.advance(2);
  // The wall's face is at 2.5 and the body stops 0.3 short of it.
  EXPECT_NEAR(player->transform.position().z, 2.2f, 0.05f);
  // Half right into it: the way along the wall is kept.
  touch.setStick({0.6f, 0.8f});
  h.advance(1);
  EXPECT_NEAR(player->transform.position().z, 2.2f, 0.05f);
  // Only the part of the movement that points into the wall is lost. The stick has length 1, so
  // its sideways share of 0.6 goes on at 0.6 times the walking speed.
  EXPECT_NEAR(player->transform.position().x, 0.6f * walker->walkSpeed, 0.3f);
  // A trigger volume is walked through.
  SceneObject& zone = wall("Zone", {5, 1, 0}, {1, 2, 8});
  zone.get<engine::BoxCollider>()->isTrigger = true;
  touch.setStick({1, 0});
  h.advance(1);
  // The zone reaches from x = 4.5 to 5.5, so the player has come out on its far side.
  EXPECT_GT(player->transform.position().x, 5.5f);
  // A wall stops the player in front of a trigger and inside one alike.
  touch.setStick({});
  // Set down in front of the next wall. The pickup spans z = -12 to -11 and is crossed first; the
  // blast zone spans -14 to -11 and covers the wall's face, so the walker is inside a trigger when
  // it meets the wall.
  player->transform.setPosition({0, 0, -10});
  wall("Back Wall", {0, 1.5f, -14}, {10, 3, 1});  // its face at z = -13.5
  wall("Pickup", {0, 1, -11.5f}, {4, 2, 1}).get<engine::BoxCollider>()->isTrigger = true;
  wall("Blast Zone", {0, 1, -12.5f}, {4, 2, 3}).get<engine::BoxCollider>()->isTrigger = true;
  touch.setStick({0, -1});
  h.advance(2);
  // The same gap of 0.3 as before, now from the face at -13.5.
  EXPECT_NEAR(player->transform.position().z, -13.2f, 0.05f);
}

TEST_F(Kit, TheWalkerFallsToTheGroundAndHoldsItsBreathUnderWater) {
  makePlayer();
  walker->useGravity = true;
  // One unit thick and centred at -0.5, so its top is at y = 0, where the feet should come to
  // rest.
  wall("Ground", {0, -0.5f, 0}, {20, 1, 20});
  player->transform.setPosition({0, 3, 0});
  h.advance(1.5);
  EXPECT_TRUE(walker->grounded);
  EXPECT_NEAR(player->transform.position().y, 0, 0.01f);
  // Landing clears the measured fall, so the next one counts from zero.
  EXPECT_FLOAT_EQ(walker->fallingDistance, 0);
  // The slab is thin and hangs at y = 5, well above the player. Being below the surface is what
  // counts as under water, not touching it.
  SceneObject& water = wall("Water", {0, 5, 0}, {20, 0.2f, 20}, 18);
  water.tag = "Water";
  h.frames(1);
  EXPECT_TRUE(walker->holdingBreath);
}

TEST_F(Kit, TheMouseLookTurnsByDragsWithinItsLimitsAndTowardAPoint) {
  makePlayer();
  SceneObject& head = e.createObject("Camera Holder", player);
  head.transform.setLocalPosition({0, 1.6f, 0});
  auto& look = head.add<kit::MouseLook>();
  SceneObject& cam = e.createObject("Main Camera", &head);
  cam.tag = "MainCamera";
  cam.add<engine::Camera>();
  touch.addLook({100, 0});  // ten units of "Mouse X"
  h.frames(1);
  EXPECT_NEAR(look.yaw, 10 * look.sensitivityX, 1e-3f);
  // The sideways turn is applied to the whole player, not just to the head that carries the
  // component.
  EXPECT_NEAR(player->transform.eulerAngles().y, look.yaw, 1e-2f);
  // Far more than the limit allows, so the pitch must stop exactly at maximumY.
  touch.addLook({0, 5000});
  h.frames(1);
  EXPECT_FLOAT_EQ(look.pitch, look.maximumY);
  Vec3 target{-5, 0.6f, 5};
  look.lookToward(target);
  h.frames(1);
  // Measured from the camera's position after the turn, since turning the player can also move the
  // camera.
  Vec3 want = (target - cam.transform.position()).normalized();
  // A dot product of 0.9999 allows a miss of about 0.8 degrees.
  EXPECT_GT(engine::dot(cam.transform.forward(), want), 0.9999f);
}

TEST_F(Kit, TheStoredLookAndScopeSpeedsScaleTheTurn) {
  // Stored as percentages and set before the look component is made: 50 halves the turn and 200
  // doubles it.
  e.settings().setInt(kit::MouseLook::kLookSensitivityKey, 50);
  e.settings().setInt(kit::MouseLook::kScopeSensitivityKey, 200);
  makePlayer();
  auto& look = e.createObject("Camera Holder", player).add<kit::MouseLook>();
  touch.addLook({100, 0});  // ten units of "Mouse X"
  h.frames(1);
  EXPECT_NEAR(look.yaw, 10 * look.sensitivityX * 0.5f, 1e-3f);
  controller->scopeRaised = true;  // a sniper scope up
  float before = look.yaw;
  touch.addLook({10, 0});
  h.frames(1);
  // With the scope up, its speed replaces the ordinary one. Multiplying the two would give 0.5 * 2
  // = 1 instead of the 2 expected here.
  EXPECT_NEAR(look.yaw - before, 1 * look.sensitivityX * 2, 1e-3f);
}

TEST_F(Kit, AnEnemyHuntsAndShootsThePlayerUntilThePlayerDies) {
  makePlayer();
  int deaths = 0;
  kit::PlayerController::deathReport = [&](kit::PlayerController&) { ++deaths; };
  SceneObject& npc = e.createObject("Enemy");
  // 30 units off and turned to face the player, so that only distance keeps it from seeing
  // anything.
  npc.transform.setPosition({0, 0, 30});
  npc.transform.setEulerAngles({0, 180, 0});
  auto& agent = npc.add<engine::NavAgent>();
  auto& brain = npc.add<kit::NpcBrain>();
  // Without spread the shots do not scatter, so the outcome does not hang on chance.
  brain.shotSpread = 0;
  npc.add<kit::NpcHealth>();
  h.advance(0.5);
  EXPECT_FALSE(brain.seesPlayer);  // beyond its sight
  // A loud shot within hearing turns it on the player.
  brain.listenRange = 40;
  // Nothing is fired here: the weapon merely answers that its shots are noisy, and that is what
  // the brain hears within its 40 units.
  weapons[0]->noisy = true;
  inventory->selectWeapon(0);
  h.advance(0.6);
  EXPECT_TRUE(brain.heardPlayer);
  EXPECT_TRUE(brain.huntPlayer);
  EXPECT_TRUE(agent.hasPath());
  // Time to walk the 30 units into shooting range and then to shoot until the player is dead.
  h.advance(30);
  EXPECT_LE(engine::distance(npc.transform.position(), player->transform.position()),
            brain.shootRange + 0.5f);
  EXPECT_TRUE(controller->dead);
  // The report comes once for the death, and the enemy stands still afterwards.
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(agent.isStopped);
}

TEST_F(Kit, AFriendFollowsThePlayerFightsTheEnemyItSeesAndDrawsItsFire) {
  makePlayer();
  // A character of one box body on `layer`, its brain on the given side.
  auto character = [&](const std::string& name, Vec3 at, bool friendly, int layer) -> kit::NpcBrain& {
    SceneObject& o = e.createObject(name);
    o.transform.setPosition(at);
    // Kinematic, so the character is moved by its agent and not pushed about by forces.
    o.add<engine::Rigidbody>().isKinematic = true;
    o.add<kit::NpcHealth>();
    o.add<engine::NavAgent>();
    SceneObject& body = e.createObject("Body", &o);
    body.layer = layer;
    auto& box = body.add<engine::BoxCollider>();
    box.size = {0.5f, 1.8f, 0.4f};
    // Half the height of 1.8, which puts the feet at the object's origin.
    box.center = {0, 0.9f, 0};
    auto& brain = o.add<kit::NpcBrain>();
    brain.friendly = friendly;
    brain.shotSpread = 0;
    // Sight takes in layer 0 with the partner and plain walls, layer 8 with the player and layer
    // 13 with the enemies.
    brain.sightMask = engine::LayerMask{(1u << 0) | (1u << 8) | (1u << 13)};
    return brain;
  };
  kit::NpcBrain& partner = character("Partner", {2, 0, -20}, true, 0);
  partner.shotDamage = 25;
  // With no enemy about, the partner has only the player to go to, 20 units away.
  h.advance(6);
  EXPECT_FALSE(partner.foe);
  EXPECT_LT(engine::distance(partner.transform().position(), player->transform.position()),
            partner.followDistance + 0.5f);

  // An enemy ahead, facing the pair; the partner stands nearer to it than the player.
  partner.object().transform.setPosition({0, 0, 8});
  kit::NpcBrain& enemy = character("Enemy", {0, 0, 20}, false, 13);
  enemy.object().transform.setEulerAngles({0, 180, 0});
  // Weaker than the partner's 25, so the enemy falls first: four hits take its 100 points, while
  // the partner could stand ten.
  enemy.shotDamage = 10;
  // Two more enemies looking away, beyond the partner's sight: one within hearing of its shots, one
  // far beyond it.
  kit::NpcBrain& nearby = character("Nearby", {0, 0, 45}, false, 13);
  kit::NpcBrain& faraway = character("Far Away", {0, 0, 90}, false, 13);
  for (kit::NpcBrain* b : {&nearby, &faraway}) {
    // Hearing is measured from the partner at z = 8: the near one is 45 - 8 = 37 away, within 40,
    // and the far one 82.
    b->listenRange = 40;
    b->attackRange = 100;
  }
  auto& partnerHealth = *partner.get<kit::NpcHealth>();
  auto& enemyHealth = *enemy.get<kit::NpcHealth>();
  h.advance(1.5);
  EXPECT_EQ(partner.foe.get(), &enemy.object());
  // The partner is 12 from the enemy and the player 20, so the nearer one becomes its foe and
  // takes the damage while the player stays at 100.
  EXPECT_EQ(enemy.foe.get(), &partner.object());
  EXPECT_TRUE(nearby.heardPlayer && nearby.huntPlayer);
  EXPECT_FALSE(faraway.heardPlayer || faraway.huntPlayer);
  EXPECT_LT(partnerHealth.hitPoints, 100);
  EXPECT_FLOAT_EQ(controller->hitPoints, 100);
  h.advance(10);
  EXPECT_TRUE(enemyHealth.dead);
  // A dead foe is let go, which leaves the partner free again.
  EXPECT_FALSE(partner.foe);
}

TEST_F(Kit, AnEnemyBehindAWallDoesNotSeeThePlayer) {
  makePlayer();
  SceneObject& npc = e.createObject("Enemy");
  npc.transform.setPosition({0, 0, 10});
  npc.transform.setEulerAngles({0, 180, 0});
  auto& brain = npc.add<kit::NpcBrain>();
  // 4 x 4 units halfway along the straight line between the two, so it covers the player from an
  // enemy looking level.
  SceneObject& w = wall("Wall", {0, 1, 5}, {4, 4, 0.5f});
  h.advance(0.5);
  EXPECT_FALSE(brain.seesPlayer);
  // Taking away the wall alone is enough for the enemy to see the player, so neither range nor
  // facing was what had stopped it.
  w.setActive(false);
  h.advance(0.5);
  EXPECT_TRUE(brain.seesPlayer);
  EXPECT_TRUE(brain.huntPlayer);
}

TEST_F(Kit, BodyPartsPassDamageThroughTheirHitBoxAndHeadsReportFirst) {
  SceneObject& npc = e.createObject("Enemy");
  auto& health = npc.add<kit::NpcHealth>();
  auto& brain = npc.add<kit::NpcBrain>();
  SceneObject& head = e.createObject("Head", &npc);
  // The hit box multiplies the damage, so 5 becomes 50: the first hit leaves 50 of 100 points and
  // the second kills.
  head.add<kit::HitBox>().damageMultiplier = 10;
  auto& part = head.add<kit::BodyPartDamage>();
  std::vector<float> reported;
  kit::HitBox::hitReport = [&](kit::HitBox& box) {
    reported.push_back(health.hitPoints + box.damageMultiplier * 0);
  };
  part.applyDamage(5, {0, 0, 1}, {0, 0, -5}, nullptr, true, false);
  ASSERT_EQ(reported.size(), 1u);
  // The report comes before the points are taken off, so a listener still sees the health from
  // before the hit.
  EXPECT_FLOAT_EQ(reported[0], 100);  // before the damage
  EXPECT_FLOAT_EQ(health.hitPoints, 50);
  // A hit also sets the brain hunting, although it has seen and heard nothing.
  EXPECT_TRUE(brain.huntPlayer);
  part.applyDamage(5, {}, {}, nullptr, true, false);
  EXPECT_TRUE(health.dead);
  EXPECT_FALSE(part.brainEnabled());
}

TEST_F(Kit, ABlastFallsOffWithDistanceAndSetsOffOthersOnce) {
  auto at = [&](const std::string& name, Vec3 p) -> SceneObject& {
    SceneObject& o = e.createObject(name);
    o.transform.setPosition(p);
    return o;
  };
  auto& nearNpc = at("Near", {1, 0, 0}).add<kit::NpcHealth>();
  auto& farNpc = at("Far", {9, 0, 0}).add<kit::NpcHealth>();
  auto& crate = at("Crate", {2, 0, 0}).add<kit::Breakable>();
  auto& barrel = at("Barrel", {3, 0, 0}).add<kit::Explosive>();
  // The barrel stands 3 from the blast, inside its radius of 5, and 6 from the far character,
  // inside its own 7. Its 40 points cannot kill a character with full health.
  barrel.blastRadius = 7;
  barrel.blastDamage = 40;
  int kills = 0;
  kit::NpcHealth::deathReport = [&](kit::NpcHealth&) { ++kills; };
  // The chain plays out within this call: no frame is stepped before the checks.
  kit::detonate(e, {0, 0, 0}, 5, 100, 0, nullptr, true);
  EXPECT_TRUE(barrel.exploded);
  EXPECT_TRUE(crate.broken);
  EXPECT_TRUE(nearNpc.dead);
  // The near one stands within reach of both blasts but is reported dead only once.
  EXPECT_EQ(kills, 1);
  // The barrel, 6 away from the far one, reaches it; the first blast did not.
  EXPECT_LT(farNpc.hitPoints, 100);
  EXPECT_GT(farNpc.hitPoints, 0);
}

TEST_F(Kit, ThePoolWakesRestingCopiesAndTakesBackTheOldestPastItsLimit) {
  auto& pool = e.createObject("Pool").add<kit::ObjectPool>();
  SceneObject& shell = e.scene().createTemplate("Shell");
  // Index 0 is left without an object on purpose, for the failing calls further down.
  pool.registrations.resize(2);
  pool.registrations[1].object = &shell;
  pool.maxPerRegistration = 2;
  SceneObject* a = pool.spawn(1, {1, 0, 0}, {});
  SceneObject* b = pool.spawn(1, {2, 0, 0}, {});
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  kit::ObjectPool::release(*a);
  // A released copy is used again before a new one is made, and it is moved to the new place.
  EXPECT_EQ(pool.spawn(1, {3, 0, 0}, {}), a);
  EXPECT_EQ(a->transform.position(), (Vec3{3, 0, 0}));
  SceneObject* c = pool.spawn(1, {4, 0, 0}, {});  // both busy: the oldest comes back
  EXPECT_TRUE(c == a || c == b);
  EXPECT_EQ(pool.spawn(0, {}, {}), nullptr);
  EXPECT_EQ(pool.spawn(0, {}, {}), nullptr);
  // An index outside the registrations gives null, just like an empty one.
  EXPECT_EQ(pool.spawn(-4, {}, {}), nullptr);
  int lines = 0;
  for (const auto& l : h.log())
    if (l.find("nothing registered at index 0") != std::string::npos) ++lines;
  // Two calls with the empty index leave a single line, so a spawn repeated every frame would not
  // flood the log.
  EXPECT_EQ(lines, 1);
}

TEST_F(Kit, ImpactEffectsPickTheirEffectByTheStruckTag) {
  auto& fx = e.createObject("Effects").add<kit::ImpactEffects>();
  auto& blood = e.createObject("Blood").add<engine::ParticleSystem>();
  fx.bloodEffect = &blood;
  SceneObject& flesh = wall("Arm", {0, 0, 5}, {1, 1, 1});
  flesh.tag = "Flesh";
  SceneObject& stone = wall("Stone", {0, 0, 9}, {1, 1, 1});
  // The system may have let out particles by itself, so the burst is measured as a difference.
  auto before = blood.emittedCount();
  EXPECT_TRUE(fx.impactEffect(flesh.get<engine::BoxCollider>(), {0, 0, 4.5f}, false, false, {0, 0, -1}));
  EXPECT_EQ(blood.emittedCount() - before, fx.burst);
  EXPECT_EQ(blood.transform().position(), (Vec3{0, 0, 4.5f}));
  // The stone has no tag with an effect set, so nothing is played and false comes back; a null
  // collider ends the same way.
  EXPECT_FALSE(fx.impactEffect(stone.get<engine::BoxCollider>(), {0, 0, 8.5f}, false, false, {0, 0, -1}));
  EXPECT_FALSE(fx.impactEffect(nullptr, {}, false, false, {}));
  // Only the hit on flesh is counted, not the two calls that found no effect.
  EXPECT_EQ(fx.bloodCount, 1);
}

TEST_F(Kit, TheForwardRayFindsWhatTheViewRestsOnAndAutoFireHoldsFire) {
  makePlayer();
  controller->AutoFireOn();
  SceneObject& target = wall("Zone", {0, 1, 6}, {2, 2, 2});
  target.tag = "HitBox";
  h.frames(2);
  EXPECT_EQ(controller->forwardHit.get(), &target);
  EXPECT_TRUE(controller->autoFireHeld);
  // Auto fire works by holding the same fire input a player would, though no control was touched
  // here.
  EXPECT_TRUE(player->get<kit::InputState>()->fireHold);
  // With nothing left under the ray, the held fire has to be let go again, or the weapon would go
  // on shooting.
  target.setActive(false);
  h.frames(2);
  EXPECT_FALSE(controller->autoFireHeld);
  EXPECT_FALSE(player->get<kit::InputState>()->fireHold);
}
