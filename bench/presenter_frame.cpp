// Drawing one frame of a map with 30 NPCs, the sun's shadows and the HUD at 1280×720 under software
// GL on a private X display: the CPU and GPU time of a frame, its draw calls (repeated shapes and
// models are instanced: at most 150) and triangles, and the C++ allocations a warm frame makes
// (there must be none).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/AllocationCount.h"
#include "game/Setup.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/Presenter.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/kit/NpcBrain.h"
#include "platform/script/ScriptRunner.h"

namespace {

constexpr int kNpcs = 30;
constexpr int kWarmFrames = 30;
constexpr int kMostDrawCalls = 150;

// The first commando level of the shipped Smokefactory map (its opening cut scene seen), its HUD up, with
// copies of its enemy soldier standing in view until 30 NPCs are on the map.
void enterMap(engine::Engine& e) {
  game::startFirstScene(e);
  std::ostringstream err;
  if (script::runScript(e,
                        "set ShowcutScene 1\nset Level 0\nset Mode 1\nload Smokefactory\nexpect scene "
                        "Smokefactory\nwait 0.5",
                        err))
    throw std::runtime_error("the map did not load: " + err.str());
  std::vector<kit::NpcBrain*> npcs = e.findAll<kit::NpcBrain>();
  const engine::Camera* eye = engine::Camera::main(e);
  if (npcs.empty() || !eye) throw std::runtime_error("the map has no enemy or no camera");
  const engine::Transform& view = eye->object().transform;
  for (int i = static_cast<int>(npcs.size()); i < kNpcs; ++i) {
    engine::Vec3 ahead = view.position() + view.forward() * (6.0f + static_cast<float>(i % 6) * 3) +
                         view.right() * (static_cast<float>(i / 6) * 2.5f - 5);
    e.instantiate(npcs.front()->object(), {ahead.x, npcs.front()->object().transform.position().y, ahead.z},
                  npcs.front()->object().transform.rotation());
  }
  for (int i = 0; i < 30; ++i) e.step(1.0f / 60);
}

void PresenterFrame(benchmark::State& state) {
  std::string why;
  auto display = desktop::VirtualDisplay::start(why);
  if (!display) {
    state.SkipWithError(("no X display for the window: " + why).c_str());
    return;
  }
  engine::Engine e;
  game::setUpEngine(e, std::filesystem::path(GAME_SOURCE_DIR) / "content");
  desktop::PresenterOptions options;
  options.window.vsync = false;
  options.audio = false;
  desktop::Presenter window(e, options);
  try {
    enterMap(e);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  // The atlas holding every glyph the HUD needs, the lists grown to the frame's size.
  for (int i = 0; i < kWarmFrames; ++i) window.draw();

  // The GPU's time of a frame, from a timer query around it (read after the frame, so it waits).
  GLuint query = 0;
  glGenQueries(1, &query);
  double gpuSeconds = 0;
  long long before = bench::allocations.load();
  for (auto _ : state) {
    glBeginQuery(GL_TIME_ELAPSED, query);
    window.draw();
    glEndQuery(GL_TIME_ELAPSED);
    state.PauseTiming();
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
    gpuSeconds += static_cast<double>(nanoseconds) * 1e-9;
    state.ResumeTiming();
  }
  long long made = bench::allocations.load() - before;
  glDeleteQueries(1, &query);
  const desktop::DrawStats& drawn = window.stats();
  state.counters["draw_calls"] = drawn.calls;
  state.counters["triangles"] = static_cast<double>(drawn.triangles);
  state.counters["gpu_ms"] = gpuSeconds * 1000 / static_cast<double>(state.iterations());
  state.counters["npcs"] = static_cast<double>(e.findAll<kit::NpcBrain>().size());
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  if (made != 0)
    state.SkipWithError(("a warm frame allocates: " + std::to_string(made) + " allocations").c_str());
  else if (drawn.calls > kMostDrawCalls)
    state.SkipWithError(("a frame takes " + std::to_string(drawn.calls) + " draw calls").c_str());
}
BENCHMARK(PresenterFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
