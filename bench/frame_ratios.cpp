// The engine's costs as ratios, measured in one run so the machine's load cancels out: the per-NPC
// cost of a fight frame at 300 hunting NPCs against 10, a fight frame among 20,000 static crates
// against one without, tearing down a scene of 8,000 components against one of 4,000, and the heap
// allocations of a steady fight frame. The goals: at most 1.5, 1.1 and 2.5, and 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/AllocationCount.h"
#include "bench/Fight.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/render/ShapeRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Fight;

constexpr int kFrames = 120;
constexpr int kRounds = 5;  // the fastest round counts: the others met other work on the machine
// A teardown is over in a millisecond or two, so one slice of other work spoils a round: it gets more.
constexpr int kTeardownRounds = 15;

double secondsPerFrame(Fight& fight) {
  double best = 1e9;
  for (int r = 0; r < kRounds; ++r) {
    auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) fight.frame();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / kFrames);
  }
  return best;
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
      o.transform.setPosition({static_cast<float>(i % 100) * 3, 0, static_cast<float>(i / 100) * 3});
      o.add<engine::ShapeRenderer>();
      o.add<engine::Animator>();
      o.add<engine::BoxCollider>();
      o.add<Ticker>();
    }
    engine.step(bench::kFrame);
    auto start = Clock::now();
    engine.newScene("Empty");
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

void Ratios(benchmark::State& state) {
  for (auto _ : state) {
    Fight none(0, true), few(10, true), many(300, true);
    double base = secondsPerFrame(none);
    double perNpcFew = (secondsPerFrame(few) - base) / 10, perNpcMany = (secondsPerFrame(many) - base) / 300;

    Fight plain(30, true), crowded(30, true);
    crowded.crates(20000);
    for (int i = 0; i < 60; ++i) crowded.frame();  // the crates joined and at rest
    double withoutCrates = secondsPerFrame(plain), withCrates = secondsPerFrame(crowded);

    double teardownSmall = teardownSeconds(4000), teardownLarge = teardownSeconds(8000);

    long long before = bench::allocations.load();
    for (int i = 0; i < kFrames; ++i) plain.frame();
    double allocationsPerFrame = static_cast<double>(bench::allocations.load() - before) / kFrames;

    state.counters["npc300_per_npc_vs_npc10 (<=1.5)"] = perNpcMany / perNpcFew;
    state.counters["crates20k_vs_none (<=1.1)"] = withCrates / withoutCrates;
    state.counters["teardown8k_vs_4k (<=2.5)"] = teardownLarge / teardownSmall;
    state.counters["allocations_per_fight_frame (0)"] = allocationsPerFrame;
    state.counters["fight_frame_us"] = withoutCrates * 1e6;
    state.counters["per_npc_us_at_300"] = perNpcMany * 1e6;
    state.counters["teardown8k_ms"] = teardownLarge * 1e3;
  }
}

BENCHMARK(Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
