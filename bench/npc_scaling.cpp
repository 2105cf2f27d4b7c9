// What a soldier costs on the shipped map as their number grows: Smokefactory's own soldier copied
// onto the navigation mesh round the player at the spacing of the missions' groups, every other one
// hunting the player, navigation on. The cost of a frame less that of the map without soldiers, per
// soldier, at 20, 100, 300 and 1,000; the goal: at 1,000 at most 1.3 × at 100. Each figure is the
// fastest of a few rounds (the median is reported beside it), the others having met other work on
// the machine. What the soldiers were doing while measured is reported too: how many were alive,
// hunting, in sight of the player and walking (the mean of the rounds' ends), and how far they moved.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/MapFight.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 60;
constexpr int kRounds = 5;

struct Measured {
  double fastest = 0, median = 0;  // seconds a frame
  double alive = 0, hunting = 0, seeing = 0, walking = 0;  // shares of the soldiers
  double movedMetres = 0;          // how far a soldier is from where it stood when measuring began
};

Measured measure(bench::MapFight& fight) {
  std::vector<engine::Vec3> start;
  for (auto* s : fight.soldiers) start.push_back(s->transform.position());
  std::vector<double> rounds;
  Measured m;
  for (int r = 0; r < kRounds; ++r) {
    auto begin = Clock::now();
    for (int i = 0; i < kFrames; ++i) fight.frame();
    rounds.push_back(std::chrono::duration<double>(Clock::now() - begin).count() / kFrames);
    const auto c = fight.census();
    const double n = std::max<std::size_t>(1, fight.soldiers.size());
    m.alive += c.alive / n / kRounds;
    m.hunting += c.hunting / n / kRounds;
    m.seeing += c.seeing / n / kRounds;
    m.walking += c.walking / n / kRounds;
  }
  std::sort(rounds.begin(), rounds.end());
  m.fastest = rounds.front();
  m.median = rounds[rounds.size() / 2];
  for (std::size_t i = 0; i < start.size(); ++i)
    m.movedMetres += engine::distance(start[i], fight.soldiers[i]->transform.position()) / static_cast<double>(start.size());
  return m;
}

void NpcScaling(benchmark::State& state) {
  for (auto _ : state) {
    Measured base;
    {
      bench::MapFight none(0, false);
      base = measure(none);
      state.counters["spacing_m"] = none.spacing;
    }
    const int counts[4] = {20, 100, 300, 1000};
    double perNpc[4] = {}, perNpcMedian[4] = {};
    for (int i = 0; i < 4; ++i) {
      bench::MapFight fight(counts[i], false);
      const Measured m = measure(fight);
      perNpc[i] = (m.fastest - base.fastest) / counts[i];
      perNpcMedian[i] = (m.median - base.median) / counts[i];
      const std::string at = "_at_" + std::to_string(counts[i]);
      state.counters["per_npc_us" + at] = perNpc[i] * 1e6;
      if (counts[i] == 100 || counts[i] == 1000) {
        state.counters["alive" + at] = m.alive;
        state.counters["hunting" + at] = m.hunting;
        state.counters["seeing_player" + at] = m.seeing;
        state.counters["walking" + at] = m.walking;
        state.counters["moved_m" + at] = m.movedMetres;
      }
    }
    state.counters["per_npc_1000_vs_100 (<=1.3)"] = perNpc[3] / perNpc[1];
    state.counters["per_npc_1000_vs_100_median"] = perNpcMedian[3] / perNpcMedian[1];
    state.counters["frame_us_no_npc"] = base.fastest * 1e6;
  }
}

BENCHMARK(NpcScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
