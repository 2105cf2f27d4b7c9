// Loading the shipped scene with the most models, with its models and textures, against the same scene with its
// models left unloaded (drawn as nothing, as cheap as shapes), in one run: the models should cost at
// most as much again (ratio ≤ 2), and the whole process should peak under 200 MB headless.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>

#include "game/Setup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/content/SceneBuilder.h"
#include "platform/engine/content/SceneIndex.h"
#include "platform/engine/render/MeshRenderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kContent = fs::path(GAME_SOURCE_DIR) / "content";

using SceneFile = std::pair<std::string, std::string>;  // name, file

// Seconds to build the scene in a fresh engine, and to load every model its objects and templates
// name when `models` (the templates are what it spawns: its enemies, its pickups).
double load(const SceneFile& scene, bool models, std::size_t& renderers) {
  engine::Engine e;
  game::setUpEngine(e, kContent);
  auto start = Clock::now();
  engine::SceneBuilder builder(e, kContent, scene.first, scene.second);
  builder.complete();
  auto built = builder.take();
  renderers = 0;
  for (const auto* list : {&built->objects(), &built->templates()})
    for (const auto& o : *list)
      if (auto* r = o->get<engine::MeshRenderer>()) {
        ++renderers;
        if (models) benchmark::DoNotOptimize(r->loaded());
      }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The scene of the build list with the most model renderers.
SceneFile largestScene() {
  engine::SceneIndex index = engine::SceneIndex::read(kContent);
  SceneFile best;
  std::size_t most = 0;
  for (const std::string& name : index.build) {
    SceneFile scene{name, index.files.at(name)};
    std::size_t renderers = 0;
    load(scene, false, renderers);
    if (renderers > most) {
      most = renderers;
      best = scene;
    }
  }
  return best;
}

void ArtLoad(benchmark::State& state) {
  auto scene = largestScene();
  double shapes = 0, withModels = 0;
  std::size_t renderers = 0;
  for (auto _ : state) {
    shapes += load(scene, false, renderers);
    double t = load(scene, true, renderers);
    withModels += t;
    state.SetIterationTime(t);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  double n = static_cast<double>(state.iterations());
  state.SetLabel(scene.first);
  state.counters["shapes_ms"] = shapes * 1e3 / n;
  state.counters["models_ms"] = withModels * 1e3 / n;
  state.counters["ratio"] = shapes > 0 ? withModels / shapes : 0;
  state.counters["mesh_renderers"] = static_cast<double>(renderers);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(ArtLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
