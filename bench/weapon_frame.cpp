// One frame of a commando fight: 30 armed enemies hunting and shooting the player, who holds fire
// on an 8-pellet shotgun. The game's whole update (physics, input, components, routines), without
// drawing. Variants take the enemies or the firing away, and make every frame a shot, so the cost
// splits into its parts.
#include <benchmark/benchmark.h>

#include "bench/Fight.h"

namespace {

using bench::Fight;

void run(benchmark::State& state, int soldiers, bool firing, float fireRate) {
  Fight fight(soldiers, firing);
  fight.shotgun->fireRate = fireRate;
  for (auto _ : state) fight.frame();
  state.counters["shots/frame"] =
      benchmark::Counter(static_cast<double>(fight.shots), benchmark::Counter::kAvgIterations);
}

// The whole frame as the issue asks: 30 soldiers, fire held on the shotgun (a shot every 0.8 s).
void WeaponFrame(benchmark::State& state) { run(state, 30, true, 0.8f); }
// The worst frame: a shot of 8 pellets in every frame.
void WeaponFrameShotEveryFrame(benchmark::State& state) { run(state, 30, true, 0.0f); }
// The parts: no firing; no soldiers; neither.
void WeaponFrameNoFire(benchmark::State& state) { run(state, 30, false, 0.8f); }
void WeaponFrameNoSoldiers(benchmark::State& state) { run(state, 0, true, 0.0f); }
void WeaponFrameIdle(benchmark::State& state) { run(state, 0, false, 0.8f); }

BENCHMARK(WeaponFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(WeaponFrameShotEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(WeaponFrameNoFire)->Unit(benchmark::kMicrosecond);
BENCHMARK(WeaponFrameNoSoldiers)->Unit(benchmark::kMicrosecond);
BENCHMARK(WeaponFrameIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
