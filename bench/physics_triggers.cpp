// One physics step with 1,000 kinematic balls circling over 100 trigger volumes, through the engine
// and through a raw Bullet world built alike: the difference is the engine's own bookkeeping
// (reading transforms, writing bodies back, finding and reporting trigger contacts).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/BulletAccess.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

namespace {

using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kMovers = 1000;
constexpr int kGrid = 10;  // 10 x 10 trigger volumes
// Zones 3 wide stand 6 apart, so 3 units lie free between neighbours and a ball 1 across cannot
// touch two at once. Each ball's circle is 10 across, wider than a cell, so balls keep crossing
// zone edges.
constexpr float kCell = 6, kZone = 3, kBall = 0.5f, kLoop = 5, kStep = 0.02f;

// Where each ball is at a time: a circle of its own around a point of the field.
class Paths {
 public:
  // The fixed seed gives the same circles on each run. The braces draw the four numbers from left
  // to right, so the order of the fields decides which draw each one gets.
  Paths() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(0, kGrid * kCell), phase(0, 2 * engine::kPi),
        speed(0.5f, 1.5f);
    for (int i = 0; i < kMovers; ++i) circles_.push_back({across(rng), across(rng), phase(rng), speed(rng)});
  }
  // Depends on nothing but the index and the time, so both scenes get identical positions. At
  // speed 1 a step of 0.02 s turns a ball by 0.02 radians, or 0.1 units along its circle of radius
  // 5.
  Vec3 at(int i, float t) const {
    const Circle& c = circles_[static_cast<std::size_t>(i)];
    float a = c.phase + c.speed * t;
    return {c.x + kLoop * std::cos(a), 0, c.z + kLoop * std::sin(a)};
  }
  // Centre of a cell, counted row by row: zone 23 is column 3, row 2, so it stands at x = 3.5 * 6
  // = 21 and z = 2.5 * 6 = 15.
  static Vec3 zone(int i) {
    return {(static_cast<float>(i % kGrid) + 0.5f) * kCell, 0,
            (static_cast<float>(i / kGrid) + 0.5f) * kCell};
  }

 private:
  struct Circle {
    float x, z, phase, speed;
  };
  std::vector<Circle> circles_;
};

// Adds to a count owned by the scene and shared by its zones. The pointer starts null and is
// followed unchecked, so it must be set before the first step can report an entry.
struct Counter : engine::Component {
  long* enters = nullptr;
  void onTriggerEnter(engine::Collider&) override { ++*enters; }
};

class EngineScene {
 public:
  // Keeps a reference to the paths, which must outlive the scene. The counters hold the address of
  // this object's own count, so the scene must stay where it was built.
  explicit EngineScene(const Paths& paths) : paths_(paths), physics_(engine::addPhysics(engine_)) {
    engine_.newScene("Bench");
    for (int i = 0; i < kGrid * kGrid; ++i) {
      engine::SceneObject& o = engine_.createObject("Zone");
      o.transform.setPosition(Paths::zone(i));
      auto& zone = o.add<engine::BoxCollider>();
      zone.size = {kZone, kZone, kZone};
      zone.isTrigger = true;
      o.add<Counter>().enters = &enters;
    }
    for (int i = 0; i < kMovers; ++i) {
      engine::SceneObject& o = engine_.createObject("Ball");
      o.transform.setPosition(paths_.at(i, 0));
      o.add<engine::SphereCollider>().radius = kBall;
      o.add<engine::Rigidbody>().isKinematic = true;
      movers_.push_back(&o);
    }
  }
  double step(float t) {
    for (int i = 0; i < kMovers; ++i)
      movers_[static_cast<std::size_t>(i)]->transform.setPosition(paths_.at(i, t));
    // The clock starts after the balls have been moved, so placing them is not charged to the
    // engine. Calling the physics step directly also leaves the rest of a frame out.
    auto start = Clock::now();
    physics_.physicsStep(engine_, kStep);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  // Counts overlaps of bounding boxes in the broadphase, not true contacts, so it can be compared
  // directly with the count of the Bullet scene.
  int pairs() { return engine::BulletAccess::world(physics_).getPairCache()->getNumOverlappingPairs(); }
  long enters = 0;

 private:
  const Paths& paths_;
  // Must stay above the physics reference, which is initialised from it.
  engine::Engine engine_;
  engine::PhysicsWorld& physics_;
  std::vector<engine::SceneObject*> movers_;
};

// The same scene straight on Bullet: static trigger boxes and kinematic balls, one step at a time.
class BulletScene {
 public:
  explicit BulletScene(const Paths& paths)
      : paths_(paths),
        dispatcher_(&config_),
        world_(&dispatcher_, &broadphase_, &solver_, &config_),
        zoneShape_(btVector3(kZone, kZone, kZone) / 2),
        ballShape_(kBall) {
    // Bullet otherwise refreshes the bounding box of every object in each step. With this off it
    // skips inactive ones, which is why the zones below are put to sleep.
    world_.setForceUpdateAllAabbs(false);
    for (int i = 0; i < kGrid * kGrid; ++i) {
      auto& z = zones_.emplace_back(std::make_unique<btCollisionObject>());
      Vec3 p = Paths::zone(i);
      z->setCollisionShape(&zoneShape_);
      z->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      z->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      z->forceActivationState(ISLAND_SLEEPING);
      // Bullet would file a static object among the static ones, which never meet kinematic bodies.
      world_.addCollisionObject(z.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    for (int i = 0; i < kMovers; ++i) {
      auto& b = balls_.emplace_back(std::make_unique<btRigidBody>(0, nullptr, &ballShape_));
      // A mass of zero makes Bullet flag the body as static; this replaces that flag, so the body
      // counts as one moved by hand.
      b->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      // Keeps the balls active, since a sleeping ball would no longer have its bounding box
      // refreshed and its pairs would go stale.
      b->forceActivationState(DISABLE_DEACTIVATION);
      b->setWorldTransform(pose(i, 0));
      // Bullet derives a kinematic body's velocity from the gap between this transform and the
      // current one. Left at the origin, it would make the first step see a jump.
      b->setInterpolationWorldTransform(pose(i, 0));
      // Without an explicit group, a kinematic body is filed among the static ones and masked
      // against them: balls pair with the zones but not with each other.
      world_.addRigidBody(b.get());
    }
  }
  // The balls and zones are destroyed before the world, being declared after it, and the world's
  // own destructor still visits whatever it holds. They must therefore be taken out first.
  ~BulletScene() {
    for (auto& b : balls_) world_.removeRigidBody(b.get());
    for (auto& z : zones_) world_.removeCollisionObject(z.get());
  }
  double step(float t) {
    for (int i = 0; i < kMovers; ++i) balls_[static_cast<std::size_t>(i)]->setWorldTransform(pose(i, t));
    auto start = Clock::now();
    // Zero substeps makes Bullet advance by the whole 0.02 s at once. Its default would run a
    // fixed step of 1/60 s and carry the remainder over.
    world_.stepSimulation(kStep, 0);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  int pairs() { return world_.getPairCache()->getNumOverlappingPairs(); }

 private:
  btTransform pose(int i, float t) const {
    Vec3 p = paths_.at(i, t);
    return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
  }
  const Paths& paths_;
  // The world is built from the addresses of the four members before it, so they must be declared
  // first and outlive it.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btBoxShape zoneShape_;
  btSphereShape ballShape_;
  std::vector<std::unique_ptr<btCollisionObject>> zones_;
  std::vector<std::unique_ptr<btRigidBody>> balls_;
};

void TriggerStep(benchmark::State& state) {
  Paths paths;
  EngineScene withEngine(paths);
  BulletScene withBullet(paths);
  double engineSeconds = 0, bulletSeconds = 0;
  float t = 0;
  withEngine.step(t);  // the first step joins everything and finds the first overlaps
  withBullet.step(t);
  // Entries of the untimed first step, where balls already start inside zones, are kept apart so
  // that they do not inflate the per-step figure.
  long warmEnters = withEngine.enters;
  for (auto _ : state) {
    t += kStep;
    double e = withEngine.step(t);
    double b = withBullet.step(t);
    engineSeconds += e;
    bulletSeconds += b;
    // Only the engine's step is reported as the benchmark's time; Bullet's appears in the counters
    // alone.
    state.SetIterationTime(e);
  }
  double steps = static_cast<double>(state.iterations());
  state.counters["step_ms"] = engineSeconds / steps * 1e3;
  state.counters["bullet_ms"] = bulletSeconds / steps * 1e3;
  state.counters["bookkeeping_ms"] = (engineSeconds - bulletSeconds) / steps * 1e3;
  state.counters["enters_per_step"] = static_cast<double>(withEngine.enters - warmEnters) / steps;
  state.counters["first_overlaps"] = static_cast<double>(warmEnters);
  // Both worlds must be weighing the same pairs for the difference to mean anything.
  state.counters["pairs"] = withEngine.pairs();
  if (withEngine.pairs() != withBullet.pairs())
    state.SkipWithError("the engine and Bullet worlds pair differently");
}
BENCHMARK(TriggerStep)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
