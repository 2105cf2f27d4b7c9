// Drawing one frame of a map with 30 NPCs and the HUD at 1280×720 under software GL on a private X
// display: frames a second, and the C++ allocations a warm frame makes (there must be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/desktop/Presenter.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ShapeRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/touch/LookArea.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/TouchButton.h"
#include "platform/touch/TouchControls.h"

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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;

constexpr int kNpcs = 30;
constexpr int kWarmFrames = 30;

SceneObject& shape(engine::Engine& e, const char* name, Shape s, Vec3 at, Vec3 size, Color c,
                   SceneObject* parent = nullptr) {
  SceneObject& o = e.createObject(name, parent);
  o.transform.setLocalPosition(at);
  o.transform.setLocalScale(size);
  auto& r = o.add<engine::ShapeRenderer>();
  r.shape = s;
  r.color = c;
  return o;
}

SceneObject& ui(engine::Engine& e, SceneObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size) {
  SceneObject& o = e.createObject(name, &parent);
  auto& rect = o.add<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return o;
}

void label(engine::Engine& e, SceneObject& parent, const char* name, Vec2 anchor, Vec2 at, const char* text,
           int size) {
  auto& t = ui(e, parent, name, anchor, at, {360, 48}).add<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.color = {1, 1, 1, 1};
}

void buildMap(engine::Engine& e) {
  e.newScene("Bench map");
  touch::addTouchControls(e);
  shape(e, "Ground", Shape::Plane, {0, 0, 0}, {200, 1, 200}, {0.35f, 0.4f, 0.3f, 1});
  for (int i = 0; i < 24; ++i)
    shape(e, "Building", Shape::Box,
          {static_cast<float>(i % 6) * 14 - 35, 4, static_cast<float>(i / 6) * 18 + 10}, {8, 8, 8},
          {0.55f, 0.5f, 0.45f, 1});
  auto& sun = e.createObject("Sun");
  sun.transform.setLocalEulerAngles({50, -30, 0});
  sun.add<engine::Light>().type = engine::LightType::Directional;
  auto& lamp = e.createObject("Lamp");
  lamp.transform.setLocalPosition({0, 4, 12});
  lamp.add<engine::Light>().range = 20;

  for (int i = 0; i < kNpcs; ++i) {
    SceneObject& npc = e.createObject("Enemy");
    npc.transform.setLocalPosition(
        {static_cast<float>(i % 10) * 4 - 18, 0, static_cast<float>(i / 10) * 8 + 12});
    shape(e, "Body", Shape::Capsule, {0, 1, 0}, {0.8f, 0.9f, 0.8f}, {0.3f, 0.35f, 0.25f, 1}, &npc);
    shape(e, "Head", Shape::Sphere, {0, 2.1f, 0}, {0.4f, 0.4f, 0.4f}, {0.8f, 0.65f, 0.5f, 1}, &npc);
    shape(e, "Gun", Shape::Box, {0.3f, 1.3f, 0.4f}, {0.1f, 0.1f, 0.6f}, {0.1f, 0.1f, 0.1f, 1}, &npc);
    auto& smoke = npc.add<engine::ParticleSystem>();
    smoke.emissionRate = 20;
    smoke.startLifetime = 3;
  }

  auto& player = e.createObject("Main Camera");
  player.tag = "MainCamera";
  player.transform.setLocalPosition({0, 1.7f, -6});
  player.add<engine::Camera>();
  shape(e, "Weapon", Shape::Box, {0.3f, -0.3f, 0.6f}, {0.1f, 0.15f, 0.7f}, {0.15f, 0.15f, 0.15f, 1}, &player);

  SceneObject& canvas = e.createObject("HUD");
  canvas.add<engine::Canvas>();
  ui(e, canvas, "Look", {0.75f, 0.5f}, {}, {640, 720}).add<touch::LookArea>();
  auto& health = ui(e, canvas, "Health", {0, 1}, {160, -30}, {280, 24}).add<engine::Image>();
  health.color = {0.8f, 0.1f, 0.1f, 1};
  health.fillAmount = 0.7f;
  label(e, canvas, "Ammo", {1, 0}, {-200, 40}, "30 / 120", 32);
  label(e, canvas, "Timer", {0.5f, 1}, {0, -30}, "02:45", 28);
  label(e, canvas, "Kills", {0, 1}, {200, -70}, "Enemies left: 30", 22);
  label(e, canvas, "Mission", {0.5f, 1}, {0, -70}, "Clear the factory before the reinforcements arrive", 18);
  auto& zoom = ui(e, canvas, "Zoom", {1, 0.5f}, {-60, 0}, {40, 240}).add<engine::Slider>();
  zoom.value = 0.4f;
  const touch::Control buttons[] = {
      touch::Control::Fire,  touch::Control::Reload,       touch::Control::Jump,   touch::Control::Crouch,
      touch::Control::Scope, touch::Control::WeaponSwitch, touch::Control::Grenade};
  for (int i = 0; i < 7; ++i) {
    SceneObject& b =
        ui(e, canvas, "Control", {1, 0},
           {-90.0f - static_cast<float>(i % 3) * 110, 120.0f + static_cast<float>(i / 3) * 110}, {96, 96});
    b.add<touch::TouchButton>().control = buttons[i];
  }
  SceneObject& pause = ui(e, canvas, "Pause", {1, 1}, {-50, -50}, {64, 64});
  pause.add<engine::Image>().color = {0.2f, 0.2f, 0.25f, 0.9f};
  pause.add<engine::Button>();
  label(e, pause, "Label", {0.5f, 0.5f}, {}, "II", 28);
  ui(e, canvas, "Stick", {0, 0}, {160, 160}, {220, 220}).add<touch::MoveStick>().radius = 90;
}

void PresenterFrame(benchmark::State& state) {
  std::string why;
  auto display = desktop::VirtualDisplay::start(why);
  if (!display) {
    state.SkipWithError(("no X display for the window: " + why).c_str());
    return;
  }
  engine::Engine e;
  buildMap(e);
  desktop::PresenterOptions options;
  options.window.vsync = false;
  options.audio = false;
  desktop::Presenter window(e, options);
  // Particles up in the air, the atlas holding every glyph the HUD needs.
  for (int i = 0; i < 60; ++i) e.step(1.0f / 60);
  for (int i = 0; i < kWarmFrames; ++i) window.draw();

  long long before = allocations.load();
  for (auto _ : state) window.draw();
  long long made = allocations.load() - before;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  if (made != 0)
    state.SkipWithError(("a warm frame allocates: " + std::to_string(made) + " allocations").c_str());
}
BENCHMARK(PresenterFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
