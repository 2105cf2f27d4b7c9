// Drawing one frame of a map with 30 NPCs and the HUD at 1280×720 under software GL on a private X
// display: frames a second, and the C++ allocations a warm frame makes (there must be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/Setup.h"
#include "platform/desktop/Presenter.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/kit/NpcBrain.h"
#include "platform/script/ScriptRunner.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Every C++ allocation of the process passes here.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// GCC, seeing the replaced operator new inlined, takes these frees for a mismatched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kNpcs = 30;
constexpr int kWarmFrames = 30;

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

  long long before = allocations.load();
  for (auto _ : state) window.draw();
  long long made = allocations.load() - before;
  state.counters["npcs"] = static_cast<double>(e.findAll<kit::NpcBrain>().size());
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  if (made != 0)
    state.SkipWithError(("a warm frame allocates: " + std::to_string(made) + " allocations").c_str());
}
BENCHMARK(PresenterFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
