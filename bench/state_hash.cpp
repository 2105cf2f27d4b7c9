// The state hash on a shipped map against the frames it is kept for: a recorded or replayed run hashes
// every 60th frame, so one hash must cost well under the 60 frames it sits among (the goal: at most
// 0.05 of them, a recorded run at most 5 % slower). Each figure is the fastest of a few rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "game/Setup.h"
#include "platform/replay/FrameHashes.h"
#include "platform/replay/StateHash.h"
#include "platform/script/ScriptRunner.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void StateHash(benchmark::State& state, const std::string& map) {
  engine::Engine engine;
  game::setUpEngine(engine, std::filesystem::path(GAME_SOURCE_DIR) / "content");
  const float frame = script::ScriptRunner::kFrameTime;
  engine.loadScene(map);
  for (int i = 0; i < 120; ++i) engine.step(frame);  // loaded, the fight under way
  if (engine.scene().name() != map) {
    state.SkipWithError(("the map " + map + " did not load").c_str());
    return;
  }
  double frames = 1e9, hash = 1e9;
  std::uint64_t sum = 0;
  for (auto _ : state) {
    for (int r = 0; r < kRounds; ++r) {
      auto start = Clock::now();
      for (int i = 0; i < replay::FrameHashes::kKeepEvery; ++i) engine.step(frame);
      frames = std::min(frames, since(start));
      start = Clock::now();
      sum += replay::stateHash(engine);
      hash = std::min(hash, since(start));
    }
  }
  benchmark::DoNotOptimize(sum);
  std::size_t components = 0;
  for (const engine::SceneObject* o : engine.allObjects()) components += o->components().size();
  state.counters["hash_vs_60_frames (<=0.05)"] = hash / frames;
  state.counters["hash_ms"] = hash * 1e3;
  state.counters["frame_ms"] = frames * 1e3 / replay::FrameHashes::kKeepEvery;
  state.counters["components"] = static_cast<double>(components);
}

BENCHMARK_CAPTURE(StateHash, Smokefactory, std::string("Smokefactory"))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StateHash, DustIndia, std::string("DustIndia"))->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
