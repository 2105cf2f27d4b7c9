// The engine's costs as ratios, measured in one run so the machine's load cancels out, on the shipped
// Smokefactory map with 20 of its soldiers and navigation on:
// - a frame among 20,000 more static crates (the mesh made again round them) against one without:
//   at most 1.1;
// - 2,000 crates added in one frame: every later frame against a normal one (at most 3), and the
//   frames until the mesh has taken them all in (the adding frame itself is reported, not bounded);
// - tearing down a scene of 128,000 components against one of 64,000: at most 2.3;
// - the heap allocations of a steady fight frame (one that makes or destroys no object): 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/AllocationCount.h"
#include "bench/MapFight.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/ShapeRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::MapFight;

constexpr int kFrames = 120;
constexpr int kRounds = 5;  // the fastest round counts: the others met other work on the machine
// A teardown is over in a few milliseconds, so one slice of other work spoils a round: it gets more.
constexpr int kTeardownRounds = 9;
constexpr int kSoldiers = 20;
constexpr int kAdded = 2000;
constexpr int kAfterAdding = 150;  // frames watched after the adding one
constexpr int kAddRounds = 5;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double secondsPerFrame(MapFight& fight) {
  double best = 1e9;
  for (int r = 0; r < kRounds; ++r) {
    auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) fight.frame();
    best = std::min(best, since(start) / kFrames);
  }
  return best;
}

// Frames until navigation has no tile left to make again, at most `limit`; the first frame takes in
// what was made before it.
int settle(MapFight& fight, int limit) {
  fight.frame();
  int n = 1;
  while (fight.nav->tilesWaiting() > 0 && n < limit) {
    fight.frame();
    ++n;
  }
  return n;
}

// A component that runs every frame, as most of a level's do.
struct Ticker : engine::Component {
  int ticks = 0;
  void onUpdate() override { ++ticks; }
};

// A scene of `components` components (four an object: a shape, an animator, a collider, a ticker)
// built and run for a frame, then left for an empty one: the time the leaving takes.
double teardownSeconds(int components) {
  double best = 1e9;
  for (int r = 0; r < kTeardownRounds; ++r) {
    engine::Engine engine;
    engine::addPhysics(engine);
    engine.newScene("Many");
    for (int i = 0; i < components / 4; ++i) {
      engine::SceneObject& o = engine.createObject("Prop");
      o.transform.setPosition({static_cast<float>(i % 200) * 3, 0, static_cast<float>(i / 200) * 3});
      o.add<engine::ShapeRenderer>();
      o.add<engine::Animator>();
      o.add<engine::BoxCollider>();
      o.add<Ticker>();
    }
    engine.step(bench::MapFight::kFrame);
    auto start = Clock::now();
    engine.newScene("Empty");
    best = std::min(best, since(start));
  }
  return best;
}

void Ratios(benchmark::State& state) {
  for (auto _ : state) {
    MapFight plain(kSoldiers, false), crowded(kSoldiers, false);
    crowded.crates(20000);
    const int crowdSettled = settle(crowded, 100000);
    // The crates joined and at rest; the other fight as far on, so both fights stand alike.
    for (int i = 0; i < 60; ++i) crowded.frame();
    for (int i = 0; i < crowdSettled + 60; ++i) plain.frame();
    double withoutCrates = secondsPerFrame(plain), withCrates = secondsPerFrame(crowded);

    // 2,000 crates in one frame, in the fight's own streets; then taken away again, a few times:
    // each later frame's fastest round against a normal frame.
    std::vector<double> later(kAfterAdding, 1e9);
    double adding = 1e9;
    int rebuilt = 0;
    const engine::Vec3 street = plain.player->transform.position() + engine::Vec3{-60, 0, -60};
    for (int r = 0; r < kAddRounds; ++r) {
      auto added = plain.crates(kAdded, street);
      auto start = Clock::now();
      plain.frame();
      adding = std::min(adding, since(start));
      // The frame after the adding one at whose end no tile waits any more.
      int done = plain.nav->tilesWaiting() == 0 ? 0 : -1;
      for (int k = 0; k < kAfterAdding; ++k) {
        start = Clock::now();
        plain.frame();
        later[static_cast<std::size_t>(k)] = std::min(later[static_cast<std::size_t>(k)], since(start));
        if (done < 0 && plain.nav->tilesWaiting() == 0) done = k + 1;
      }
      if (done < 0) done = kAfterAdding + settle(plain, 100000);
      rebuilt = std::max(rebuilt, done);
      for (auto* c : added) plain.engine.destroy(*c);
      settle(plain, 100000);
    }
    const double normal = secondsPerFrame(plain);
    const double worstLater = *std::max_element(later.begin(), later.end());

    double teardownSmall = teardownSeconds(64000), teardownLarge = teardownSeconds(128000);

    // Frames in which the map makes or destroys objects (its spawns) are counted apart.
    long long steadyAllocations = 0;
    int steadyFrames = 0, changingFrames = 0;
    for (int i = 0; i < kFrames * 5; ++i) {
      const std::size_t objects = plain.engine.scene().objects().size();
      const long long before = bench::allocations.load();
      plain.frame();
      if (plain.engine.scene().objects().size() != objects) {
        ++changingFrames;
        continue;
      }
      ++steadyFrames;
      steadyAllocations += bench::allocations.load() - before;
    }

    state.counters["crates20k_vs_none (<=1.1)"] = withCrates / withoutCrates;
    state.counters["after_2000_added_worst_vs_normal (<=3)"] = worstLater / normal;
    state.counters["frames_until_2000_taken_in"] = rebuilt;
    state.counters["frame_adding_2000_vs_normal"] = adding / normal;
    state.counters["frames_until_20k_taken_in"] = crowdSettled;
    state.counters["teardown128k_vs_64k (<=2.3)"] = teardownLarge / teardownSmall;
    state.counters["allocations_per_steady_fight_frame (0)"] =
        static_cast<double>(steadyAllocations) / std::max(1, steadyFrames);
    state.counters["fight_frames_making_or_destroying"] = changingFrames;
    state.counters["fight_frame_us"] = withoutCrates * 1e6;
    state.counters["teardown128k_ms"] = teardownLarge * 1e3;
  }
}

BENCHMARK(Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
