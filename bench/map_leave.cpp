// Leaving a shipped map against loading it, measured in one run: the switch away from a map that has
// played a second must cost no more than the frame in which it arrived (the goal: a ratio of at
// most 1). Both maps of the commando missions are measured; each figure is the fastest of a few
// rounds, the others having met other work on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "game/Setup.h"
#include "platform/script/ScriptRunner.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;
constexpr int kPlayedFrames = 60;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void MapLeave(benchmark::State& state, const std::string& map) {
  engine::Engine engine;
  game::setUpEngine(engine, std::filesystem::path(GAME_SOURCE_DIR) / "content");
  const float frame = script::ScriptRunner::kFrameTime;
  double load = 1e9, leave = 1e9;
  std::size_t objects = 0;
  for (auto _ : state) {
    for (int r = 0; r < kRounds; ++r) {
      engine.newScene("Empty");
      engine.loadScene(map);
      auto start = Clock::now();
      engine.step(frame);  // the map is read, built and switched in at the end of this frame
      load = std::min(load, since(start));
      if (engine.scene().name() != map) {
        state.SkipWithError(("the map " + map + " did not load").c_str());
        return;
      }
      objects = engine.scene().objects().size();
      for (int i = 0; i < kPlayedFrames; ++i) engine.step(frame);
      start = Clock::now();
      engine.newScene("Empty");
      leave = std::min(leave, since(start));
    }
  }
  state.counters["leave_vs_load (<=1)"] = leave / load;
  state.counters["load_ms"] = load * 1e3;
  state.counters["leave_ms"] = leave * 1e3;
  state.counters["objects"] = static_cast<double>(objects);
}

BENCHMARK_CAPTURE(MapLeave, Smokefactory, std::string("Smokefactory"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MapLeave, DustIndia, std::string("DustIndia"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
