// What a soldier costs on the shipped map as their number grows: Smokefactory's own soldier copied
// onto the navigation mesh round the player at the spacing of the missions' groups, every other one
// hunting the player, navigation on. The cost of a frame less that of the map without soldiers, per
// soldier, at 20, 100, 300 and 1,000; the goal: at 1,000 at most 1.3 × at 100. Each figure is the
// fastest of a few rounds, the others having met other work on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/MapFight.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 60;
constexpr int kRounds = 5;

double secondsPerFrame(bench::MapFight& fight) {
  double best = 1e9;
  for (int r = 0; r < kRounds; ++r) {
    auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) fight.frame();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / kFrames);
  }
  return best;
}

void NpcScaling(benchmark::State& state) {
  for (auto _ : state) {
    double base = 0;
    {
      bench::MapFight none(0, false);
      base = secondsPerFrame(none);
      state.counters["spacing_m"] = none.spacing;
    }
    double perNpc[4] = {};
    const int counts[4] = {20, 100, 300, 1000};
    for (int i = 0; i < 4; ++i) {
      bench::MapFight fight(counts[i], false);
      perNpc[i] = (secondsPerFrame(fight) - base) / counts[i];
    }
    state.counters["per_npc_1000_vs_100 (<=1.3)"] = perNpc[3] / perNpc[1];
    state.counters["frame_us_no_npc"] = base * 1e6;
    for (int i = 0; i < 4; ++i) state.counters["per_npc_us_at_" + std::to_string(counts[i])] = perNpc[i] * 1e6;
  }
}

BENCHMARK(NpcScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
