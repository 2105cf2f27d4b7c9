// Rigid bodies: pushed, falling, resting on the ground, spun, and kinematic ones led by their
// transforms; every step writes a moving body's place back to its transform.
#include "PhysicsFixture.h"

using namespace engine;
using physics_test::expectNear;

namespace {

class Bodies : public physics_test::PhysicsFixture {
 protected:
  // A 1 kg ball of radius 0.5 at the origin, weightless unless asked.
  Rigidbody& ball(bool gravity = false) {
    Rigidbody& b = sphere("Ball", {}, 0.5f).object().add<Rigidbody>();
    b.useGravity = gravity;
    return b;
  }
  Vec3 place(const Rigidbody& b) const { return b.object().transform.position(); }
};

}  // namespace

TEST_F(Bodies, MoveTheWayTheyArePushed) {
  struct Case {
    const char* what;
    Vec3 push;
    ForceMode mode;
    float mass;
    Vec3 velocity;  // after one step
  };
  const Case cases[] = {
      {"an impulse", {0, 0, 5}, ForceMode::Impulse, 1, {0, 0, 5}},
      {"an impulse on a heavier body", {-4, 0, 0}, ForceMode::Impulse, 2, {-2, 0, 0}},
      {"a force for one step", {0, 10, 0}, ForceMode::Force, 1, {0, 0.2f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rigidbody& b = ball();
    b.mass = c.mass;
    b.addForce(c.push, c.mode);
    h.frames(1);
    expectNear(b.velocity(), c.velocity);
    expectNear(place(b), c.velocity * 0.02f);
    h.frames(49);  // a second in all, at the same speed: nothing slows it
    expectNear(place(b), c.velocity, 1e-2f);
    h.engine().destroy(b.object());
    h.frames(1);
  }
}

TEST_F(Bodies, TakeASetVelocityBeforeTheForcesOfTheSameStep) {
  Rigidbody& b = ball();
  b.setVelocity({3, 0, 0});
  h.frames(1);
  b.setVelocity({});
  b.addForce({0, 0, 2}, ForceMode::Impulse);
  expectNear(b.velocity(), {});  // forces wait for the step
  h.frames(1);
  expectNear(b.velocity(), {0, 0, 2});
}

TEST_F(Bodies, FallAndComeToRestOnTheGround) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody& b = ball(true);
  b.object().transform.setPosition({0, 3, 0});
  h.frames(10);
  EXPECT_LT(place(b).y, 3);
  EXPECT_LT(b.velocity().y, 0);
  h.advance(3);
  EXPECT_NEAR(place(b).y, 0.5f, 0.05f);
  EXPECT_NEAR(b.velocity().length(), 0, 0.05f);
}

TEST_F(Bodies, SpinFromForcesOffTheirCentreAndFromRelativeTorque) {
  Rigidbody& b = ball();
  // Pushed along +z at its right side: it turns about -y, and moves as if pushed at its centre.
  b.addForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
  h.frames(1);
  expectNear(b.velocity(), {0, 0, 1});
  EXPECT_LT(b.angularVelocity().y, -1);
  EXPECT_NEAR(b.angularVelocity().x, 0, 1e-4f);

  // A torque about its own x axis, turned a quarter about y, spins it about the world's -z.
  Rigidbody& turned = sphere("Turned", {10, 0, 0}, 0.5f).object().add<Rigidbody>();
  turned.useGravity = false;
  turned.transform().setRotation(Quat::euler({0, 90, 0}));
  turned.maxAngularVelocity = 10;
  turned.addRelativeTorque({100, 0, 0}, ForceMode::Impulse);
  h.frames(1);
  expectNear(turned.angularVelocity(), {0, 0, -10});  // held at its maximum
}

TEST_F(Bodies, KinematicOnesFollowTheirTransformAndPushOthers) {
  SceneObject& pusher = box("Pusher", {-2, 0, 0}, {1, 1, 1}).object();
  pusher.add<Rigidbody>().isKinematic = true;
  Rigidbody& b = ball();
  h.frames(1);
  for (int i = 0; i < 30; ++i) {
    pusher.transform.translate({0.1f, 0, 0});
    h.frames(1);
  }
  expectNear(pusher.transform.position(), {1, 0, 0});  // neither gravity nor contact moved it
  EXPECT_GT(place(b).x, 1.9f);                         // ahead of it,
  EXPECT_NEAR(b.velocity().x, 5, 0.1f);                // carried at its speed
}

TEST_F(Bodies, CarryTheirOtherCollidersAlong) {
  Rigidbody& b = ball(true);
  SceneObject& arm = object("Arm", {2, 0, 0}, 0, &b.object());
  arm.add<BoxCollider>();
  h.advance(0.5);
  float y = place(b).y;
  ASSERT_LT(y, -1);
  auto hit = physics.raycast({2, 10, 0}, {0, -1, 0}, 100, physics_test::kAll);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &arm);
  EXPECT_EQ(hit->rigidbody, &b);
  EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-3f);
}

// Colliders without a body stay out of what the step walks; a body that comes takes them along and,
// when it goes, leaves them resting where they are, hit by casts all the while.
TEST_F(Bodies, TakeRestingCollidersAlongAndLeaveThemResting) {
  for (int i = 0; i < 200; ++i)
    box("Crate", {static_cast<float>(i % 20) * 3, -5, static_cast<float>(i / 20) * 3}, {1, 1, 1});
  BoxCollider& cart = box("Cart", {0, 0, 5}, {1, 1, 1});
  SceneObject& flag = object("Flag", {0, 2, 5}, 0, &cart.object());
  flag.add<BoxCollider>();
  h.frames(1);
  EXPECT_EQ(physics.steppedObjects(), 0);
  EXPECT_EQ(struckAlongZ({0, 2, 0}), "Flag");

  Rigidbody& body = cart.object().add<Rigidbody>();
  body.isKinematic = true;
  h.frames(1);
  EXPECT_EQ(physics.steppedObjects(), 2);  // the body with the cart's solid, and the flag
  cart.object().transform.setPosition({4, 0, 5});
  auto hit = physics.raycast({4, 2, 0}, {0, 0, 1}, 100, physics_test::kAll);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &flag);
  EXPECT_EQ(hit->rigidbody, &body);

  h.engine().destroy(body);
  h.frames(1);
  EXPECT_EQ(physics.steppedObjects(), 0);
  EXPECT_EQ(struckAlongZ({4, 2, 0}), "Flag");
  EXPECT_EQ(struckAlongZ({4, 0, 0}), "Cart");
  flag.setActive(false);
  EXPECT_EQ(struckAlongZ({4, 2, 0}), "");
  EXPECT_EQ(struckAlongZ({0, -5, -10}), "Crate");
}
