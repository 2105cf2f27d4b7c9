// Loading a scene file of 5,000 objects with 3 components each: the whole load should stay under
// 100 ms, and reading and parsing the file at most half of it. Both parts are reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/content/SceneBuilder.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;

// The names given in describe are the keys under "fields" in the generated scene text, so the two
// must be changed together.
struct Motion : Component {
  float speed = 0;
  int steps = 0;
  std::string label;
  static void describe(Describe<Motion>& d) {
    d.field("speed", &Motion::speed).field("steps", &Motion::steps).field("label", &Motion::label);
  }
};

struct Follow : Component {
  // Written in the scene as "#" and the id of another object, to be resolved to that object on
  // loading.
  Ref<SceneObject> target;
  Vec3 offset;
  static void describe(Describe<Follow>& d) {
    d.field("target", &Follow::target).field("offset", &Follow::offset);
  }
};

struct Look : Component {
  Color color;
  bool visible = true;
  std::vector<float> weights;
  static void describe(Describe<Look>& d) {
    d.field("color", &Look::color).field("visible", &Look::visible).field("weights", &Look::weights);
  }
};

// Each root counts itself too: 100 * (1 + 49) = 5,000.
constexpr int kRoots = 100, kChildrenEach = 49;  // 5,000 objects

// The children arrive as ready-made JSON objects joined by commas; an empty string leaves the key
// out. The target is object i / 2, so object 51 follows object 25 under another root, and object 0
// follows itself.
std::string object(int i, const std::string& children) {
  std::string id = "o" + std::to_string(i);
  return R"({"name": "Object )" + std::to_string(i) + R"(", "id": ")" + id + R"(", "position": [1, 2, 3],
    "rotation": [0, 45, 0], "components": [
      {"type": "Motion", "fields": {"speed": 2.5, "steps": 7, "label": "object"}},
      {"type": "Follow", "fields": {"target": "#o)" +
         std::to_string(i / 2) + R"(", "offset": [0, 1, 0]}},
      {"type": "Look", "fields": {"color": [0.9, 0.5, 0.1, 1], "visible": false, "weights": [1, 2, 3]}}])" +
         (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

std::string sceneText() {
  std::string roots;
  for (int r = 0, i = 0; r < kRoots; ++r) {
    // The root takes its number before its children: root 0 has children 1 to 49 and the next root
    // is 50, which keeps the ids unique.
    int root = i++;
    std::string children;
    for (int c = 0; c < kChildrenEach; ++c) children += (c ? ",\n" : "") + object(i++, "");
    roots += (r ? ",\n" : "") + object(root, children);
  }
  return R"({"objects": [)" + roots + "]}";
}

void SceneLoad(benchmark::State& state) {
  harness::TempDir dir;
  std::filesystem::create_directories(dir / "scenes");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is read.
  std::ofstream(dir / "scenes/Bench.json") << sceneText();
  Engine engine;
  // The registered names must match the "type" values in the scene text.
  engine.registry().add<Motion>("Motion");
  engine.registry().add<Follow>("Follow");
  engine.registry().add<Look>("Look");

  using Clock = std::chrono::steady_clock;
  double parse = 0, build = 0;
  for (auto _ : state) {
    SceneBuilder builder(engine, dir.path(), "Bench", "scenes/Bench.json");
    auto start = Clock::now();
    builder.step();  // the first step reads and parses the file
    auto parsed = Clock::now();
    builder.complete();
    // Taking the scene belongs to the timed build, while destroying it at the end of the iteration
    // falls outside the measured time.
    auto scene = builder.take();
    auto built = Clock::now();
    benchmark::DoNotOptimize(scene.get());
    parse += std::chrono::duration<double>(parsed - start).count();
    build += std::chrono::duration<double>(built - parsed).count();
    state.SetIterationTime(std::chrono::duration<double>(built - start).count());
  }
  auto perLoad = [&](double seconds) {
    // Averages by hand, in milliseconds: 2 s over 40 loads gives 50.
    return benchmark::Counter(seconds * 1e3 / static_cast<double>(state.iterations()));
  };
  state.counters["parse_ms"] = perLoad(parse);
  state.counters["build_ms"] = perLoad(build);
  state.counters["objects"] = kRoots * (kChildrenEach + 1);
}
BENCHMARK(SceneLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
