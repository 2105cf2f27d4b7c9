// The navigation mesh of a shipped map: building it from the map's solids, which a level
// pays once when it starts, should stay under 250 ms; a path across the whole
// map, which hunting enemies ask for several times a second, well under a millisecond. Its cover
// spots, found once the mesh is made, should cost at most a fifth of loading the map (bench_scene_load).
#include <benchmark/benchmark.h>

#include "game/Setup.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/nav/CoverSpots.h"
#include "platform/engine/nav/Navigation.h"

namespace {

using namespace engine;

struct Map {
  Engine engine;
  std::vector<Solid> solids;
  explicit Map(const char* scene) {
    game::setUpEngine(engine, defaultContentDir());
    engine.settings().setInt("ShowcutScene", 1);
    engine.settings().setInt("Mode", 1);
    engine.loadScene(scene);
    for (int i = 0; i < 3; ++i) engine.step(1.0f / 60);
    staticSolids(engine, engine.service<Navigation>()->solidLayers, solids);
  }
};

void BM_BuildMapMesh(benchmark::State& state, const char* scene) {
  Map map(scene);
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::build(map.solids));
  state.counters["solids"] = static_cast<double>(map.solids.size());
}
BENCHMARK_CAPTURE(BM_BuildMapMesh, Smokefactory, "Smokefactory")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMapMesh, DustIndia, "DustIndia")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMapMesh, NightSniper, "NightSniper")->Unit(benchmark::kMillisecond);

void BM_FindMapCover(benchmark::State& state, const char* scene) {
  Map map(scene);
  auto mesh = NavMesh::build(map.solids);
  CoverSpots spots;
  for (auto _ : state) {
    spots.build(map.solids, *mesh);
    benchmark::DoNotOptimize(spots.size());
  }
  state.counters["spots"] = static_cast<double>(spots.size());
}
BENCHMARK_CAPTURE(BM_FindMapCover, Smokefactory, "Smokefactory")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindMapCover, DustIndia, "DustIndia")->Unit(benchmark::kMillisecond);

void BM_PathAcrossMap(benchmark::State& state) {
  Map map("Smokefactory");
  auto mesh = NavMesh::build(map.solids);
  for (auto _ : state) benchmark::DoNotOptimize(mesh->findPath({-100, 0, -100}, {100, 0, 100}));
}
BENCHMARK(BM_PathAcrossMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
