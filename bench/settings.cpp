// A frame that writes a thousand stored settings pays for one save of the file, not a thousand.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FileSettings.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWrites = 1000;

void ThousandWritesOneFrame(benchmark::State& state) {
  // Declared before the engine so that the folder outlives the settings backend writing into it.
  harness::TempDir dir;
  engine::EngineOptions options;
  options.settings = std::make_unique<engine::FileSettingsBackend>(dir.path());
  engine::Engine engine(std::move(options));
  engine.newScene("Bench");
  std::vector<std::string> keys;
  // The keys are built ahead so that making the strings is not timed.
  for (int i = 0; i < kWrites; ++i) keys.push_back("Guns" + std::to_string(i));

  int frames = 0;
  for (auto _ : state) {
    // The save count is a running total, so the frame's share is the difference across both the
    // writes and the step.
    int before = engine.settings().saveCount();
    for (const std::string& key : keys) engine.settings().addInt(key, 1);
    engine.step(1.0f / 60);
    // Counted by hand because a failed check leaves the loop early.
    ++frames;
    if (engine.settings().saveCount() - before != 1) {
      state.SkipWithError("a frame of writes did not cost exactly one save");
      break;
    }
  }
  state.counters["savesPerFrame"] =
      benchmark::Counter(engine.settings().saveCount(), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(static_cast<std::int64_t>(frames) * kWrites);
}
BENCHMARK(ThousandWritesOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
