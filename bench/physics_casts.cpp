// Ray casts through the engine against a direct Bullet rayTest on the same world, side by side, with
// 200, 2,000 and 20,000 static colliders spread at the same density.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/BulletAccess.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/SphereCollider.h"

namespace {

using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kRays = 10000;
constexpr float kRange = 100;                          // a rifle's reach
constexpr float kSpacing = 4;                          // metres between colliders
constexpr engine::LayerMask kMask{~0u & ~(1u << 18)};  // everything but water
constexpr int kLayers[] = {0, 0, 0, 1, 13, 13, 18};

struct Ray {
  Vec3 origin, direction;
};

// A field of boxes, balls and capsules, turned and sized at random, on the game's layers.
class Field {
 public:
  explicit Field(int colliders) : physics_(engine::addPhysics(engine_)) {
    engine_.newScene("Bench");
    std::mt19937 rng(7);
    float side = std::sqrt(static_cast<float>(colliders)) * kSpacing;
    std::uniform_real_distribution<float> across(0, side), size(0.5f, 2), angle(0, 360), height(0, 3);
    for (int i = 0; i < colliders; ++i) {
      engine::SceneObject& o = engine_.createObject("C");
      o.layer = kLayers[i % std::size(kLayers)];
      o.transform.setPosition({across(rng), height(rng), across(rng)});
      o.transform.setEulerAngles({angle(rng), angle(rng), angle(rng)});
      switch (i % 3) {
        case 0:
          o.add<engine::BoxCollider>().size = {size(rng), size(rng), size(rng)};
          break;
        case 1:
          o.add<engine::SphereCollider>().radius = size(rng) / 2;
          break;
        default: {
          auto& c = o.add<engine::CapsuleCollider>();
          c.radius = size(rng) / 4;
          c.height = size(rng) * 2;
        }
      }
    }
    std::uniform_real_distribution<float> turn(0, 2 * engine::kPi), tilt(-0.2f, 0.2f);
    for (int i = 0; i < kRays; ++i) {
      float a = turn(rng);
      rays_.push_back({{across(rng), height(rng), across(rng)}, Vec3{std::cos(a), tilt(rng), std::sin(a)}});
    }
    engine_.step(0.02f);  // everything joins the world
  }

  // Seconds for all the rays through the engine; counts the hits.
  double engineCasts(int& hits) {
    auto start = Clock::now();
    for (const Ray& r : rays_) {
      auto hit = physics_.raycast(r.origin, r.direction, kRange, kMask);
      hits += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  // The same rays straight into Bullet, with the same closest-hit callback and mask.
  double bulletCasts(int& hits) {
    btCollisionWorld& world = engine::BulletAccess::world(physics_);
    auto start = Clock::now();
    for (const Ray& r : rays_) {
      Vec3 end = r.origin + r.direction * (kRange / r.direction.length());  // as the engine reckons it
      btVector3 from(r.origin.x, r.origin.y, r.origin.z), to(end.x, end.y, end.z);
      btCollisionWorld::ClosestRayResultCallback result(from, to);
      result.m_collisionFilterMask = static_cast<int>(kMask.bits);
      world.rayTest(from, to, result);
      hits += result.hasHit();
      benchmark::DoNotOptimize(result.m_hitPointWorld);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

 private:
  engine::Engine engine_;
  engine::PhysicsWorld& physics_;
  std::vector<Ray> rays_;
};

void RayCasts(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  double engineSeconds = 0, bulletSeconds = 0;
  int engineHits = 0, bulletHits = 0;
  bool engineFirst = true;
  for (auto _ : state) {
    // Taking turns at going first keeps warm caches from favouring either side.
    double e, b;
    if (engineFirst) {
      e = field.engineCasts(engineHits);
      b = field.bulletCasts(bulletHits);
    } else {
      b = field.bulletCasts(bulletHits);
      e = field.engineCasts(engineHits);
    }
    engineFirst = !engineFirst;
    engineSeconds += e;
    bulletSeconds += b;
    state.SetIterationTime(e);
  }
  if (engineHits != bulletHits) state.SkipWithError("the engine and Bullet disagree on what the rays hit");
  double casts = static_cast<double>(state.iterations()) * kRays;
  state.counters["engine_ns"] = engineSeconds / casts * 1e9;
  state.counters["bullet_ns"] = bulletSeconds / casts * 1e9;
  state.counters["ratio"] = engineSeconds / bulletSeconds;
  state.counters["hit_share"] = engineHits / casts;
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(RayCasts)
    ->ArgName("colliders")
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
