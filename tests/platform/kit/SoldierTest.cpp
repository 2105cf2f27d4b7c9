// A soldier's brain in miniature: it answers as far as it sees after its reaction time, keeps to the
// player it sees over a nearer friend, searches where it lost him and forgets him after its memory;
// a friendly soldier sees only ahead.
#include <gtest/gtest.h>

#include "game/Registration.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "support/Harness.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

struct Soldiers : ::testing::Test {
  harness::Harness h;
  engine::Engine& e = h.engine();
  engine::PhysicsWorld& physics = engine::addPhysics(e);
  SceneObject& player = e.createObject("FPS Player");
  kit::PlayerController* controller = nullptr;
  engine::CapsuleCollider* body = nullptr;

  void SetUp() override {
    game::registerAll(e.registry());
    player.tag = "Player";
    player.layer = 8;
    controller = &player.add<kit::PlayerController>();
    body = &player.add<engine::CapsuleCollider>();
    body->center = {0, 1, 0};
  }

  // A character of one box body; a soldier with a sure aim unless the test says otherwise.
  kit::NpcBrain& soldier(const std::string& name, Vec3 at, float facing, bool friendly = false) {
    SceneObject& o = e.createObject(name);
    o.transform.setPosition(at);
    o.transform.setEulerAngles({0, facing, 0});
    o.add<engine::Rigidbody>().isKinematic = true;
    o.add<kit::NpcHealth>();
    o.add<engine::NavAgent>();
    SceneObject& part = e.createObject("Body", &o);
    part.layer = friendly ? 0 : 13;
    auto& box = part.add<engine::BoxCollider>();
    box.size = {0.5f, 1.8f, 0.4f};
    box.center = {0, 0.9f, 0};
    auto& b = o.add<kit::NpcBrain>();
    b.soldierFight = true;
    b.friendly = friendly;
    b.shotSpread = b.moveSpread = 0;
    b.sightRange = b.shootRange = 45;
    b.attackRange = 60;
    b.reactionTime = 1;
    b.sightMask = engine::LayerMask{(1u << 0) | (1u << 8) | (1u << 13)};
    return b;
  }
};

}  // namespace

TEST_F(Soldiers, OneThatSeesThePlayerFarOffFiresOnlyAfterItsReactionTime) {
  kit::NpcBrain& s = soldier("Soldier", {0, 0, 42}, 180);
  h.advance(0.7);
  EXPECT_TRUE(s.seesPlayer && s.huntPlayer);
  EXPECT_FLOAT_EQ(controller->hitPoints, 100);
  h.advance(1.2);
  EXPECT_LT(controller->hitPoints, 100);
}

TEST_F(Soldiers, OneKeepsToThePlayerItSeesOverANearerFriend) {
  kit::NpcBrain& s = soldier("Soldier", {0, 0, 20}, 180);
  kit::NpcBrain& friendAhead = soldier("Friend", {1.5f, 0, 10}, 0, true);
  friendAhead.sightRange = 1;  // looks on without fighting
  h.advance(0.5);
  EXPECT_EQ(s.foe.get(), &player);
  // With the player out of sight the friend draws its fire.
  body->setEnabled(false);
  h.advance(0.5);
  EXPECT_EQ(s.foe.get(), &friendAhead.object());
}

TEST_F(Soldiers, OneSearchesWhereItLostThePlayerAndForgetsHimAfterItsMemory) {
  kit::NpcBrain& s = soldier("Soldier", {0, 0, 20}, 180);
  s.memorySeconds = 6;
  h.advance(0.5);
  ASSERT_TRUE(s.seesPlayer);
  // Gone from sight where he stood.
  body->setEnabled(false);
  h.advance(4);
  EXPECT_TRUE(s.huntPlayer);
  ASSERT_TRUE(s.remembered());
  EXPECT_LT(engine::distance(*s.remembered(), {0, 0, 0}), 0.1f);
  EXPECT_LT(engine::distance(s.transform().position(), {0, 0, 0}), 8) << "it went to look";
  h.advance(3);
  EXPECT_FALSE(s.huntPlayer);
  EXPECT_FALSE(s.remembered());
}

TEST_F(Soldiers, AFriendlyOneSeesOnlyAheadAndTurnsWhereItWasHitFrom) {
  kit::NpcBrain& partner = soldier("Partner", {0, 0, 2}, 0, true);
  kit::NpcBrain& behind = soldier("Enemy", {6, 0, -12}, 0);
  behind.sightRange = 1;  // looks away
  h.advance(0.6);
  EXPECT_FALSE(partner.foe);
  partner.get<kit::NpcHealth>()->applyDamage(1, {0, 0, 1}, {6, 1.6f, -12}, &behind.object(), false, false);
  h.advance(0.6);
  EXPECT_EQ(partner.foe.get(), &behind.object());
}
