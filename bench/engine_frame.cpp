// Per-frame cost of many active components against a bare loop of virtual calls over them.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

// Times one engine step over 10,000 components whose update does nothing, then the same updates
// called directly from a list, so the difference is the engine's own overhead.
struct Empty : engine::Component {
  void onUpdate() override {}
};

constexpr int kComponents = 10000;

void EngineFrame(benchmark::State& state) {
  engine::Engine e;
  e.newScene("Bench");
  for (int i = 0; i < kComponents; ++i) e.createObject("O").add<Empty>();
  // An untimed first step keeps one-off work on new components out of the measurement.
  e.step(1.0f / 60);
  for (auto _ : state) e.step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(EngineFrame);

void BareVirtualLoop(benchmark::State& state) {
  engine::Engine e;
  e.newScene("Bench");
  std::vector<engine::Component*> list;
  for (int i = 0; i < kComponents; ++i) list.push_back(&e.createObject("O").add<Empty>());
  for (auto _ : state) {
    for (engine::Component* c : list) c->onUpdate();
    // Stops the compiler from assuming memory is unchanged between rounds.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BareVirtualLoop);

}  // namespace

BENCHMARK_MAIN();
