// The heap allocations of each frame of a real level: the autopilot plays Smokefactory:0 (the game
// set up as it runs, navigation on) and each frame of the fight (past the menus and the opening cut
// scene) is counted on its own, the autopilot's own thinking between frames left out. The level is
// won in well under 1,200 frames, so it is played again from the splash (the same game, another
// seed of the autopilot's aim) until 1,200 frames of fighting are counted. The goal: 0 in every
// frame; frames in which objects were made, destroyed or woken for the first time (shots' effects,
// the level's start, a wave of soldiers coming on: their components are created then), and the
// frames after them (in which what was made starts), are listed apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "game/Setup.h"
#include "game/autopilot/Autopilot.h"
#include "platform/engine/AppConfig.h"

namespace {

constexpr int kFrames = 1200;
constexpr int kMostPlays = 10;

// What tells that objects came or went in a frame: how many there are, the newest of them and how
// many have ever been active.
struct Census {
  std::size_t objects = 0;
  std::uint64_t newest = 0;
  std::size_t everActive = 0;
  bool operator==(const Census&) const = default;
};

Census census(engine::Engine& engine, std::vector<bool>& wasActive) {
  Census c;
  const auto all = engine.allObjects();
  c.objects = all.size();
  for (const engine::SceneObject* o : all) {
    c.newest = std::max(c.newest, o->creationIndex());
    const auto i = static_cast<std::size_t>(o->creationIndex());
    if (wasActive.size() <= i) wasActive.resize(i + 1);
    if (o->activeInHierarchy()) wasActive[i] = true;
  }
  c.everActive = static_cast<std::size_t>(std::count(wasActive.begin(), wasActive.end(), true));
  return c;
}

void AutopilotFrames(benchmark::State& state) {
  for (auto _ : state) {
    engine::Engine engine;
    game::setUpEngine(engine, engine::defaultContentDir());
    const auto level = *game::autopilot::Level::parse("Smokefactory:0");
    long long before = 0;
    Census objectsBefore;
    std::vector<bool> wasActive;
    int counted = 0, plays = 0, steady = 0, steadyAllocating = 0, changing = 0, changingAllocating = 0;
    long long steadyWorst = 0, steadyTotal = 0, changingTotal = 0;
    int worstFrame = 0;
    std::string firstAllocating;
    for (; counted < kFrames && plays < kMostPlays; ++plays) {
      game::autopilot::prepareSettings(engine.settings(), level);
      game::startFirstScene(engine);
      game::autopilot::Skill skill;
      skill.seed = static_cast<std::uint64_t>(plays) + 1;
      game::autopilot::Autopilot pilot(engine, level, skill);
      bool changedBefore = false;
      pilot.run(
          kFrames / 60.0,
          1.0f / 60,
          [&] {
            if (!pilot.fighting() || counted >= kFrames) return;
            const long long made = bench::allocations.load() - before;
            ++counted;
            // Objects made in one frame start in the next: both frames are counted apart.
            const bool changed = census(engine, wasActive) != objectsBefore;
            const bool apart = changed || changedBefore;
            changedBefore = changed;
            if (apart) {
              ++changing;
              changingTotal += made;
              if (made > 0) ++changingAllocating;
              return;
            }
            ++steady;
            steadyTotal += made;
            if (made > steadyWorst) {
              steadyWorst = made;
              worstFrame = counted;
            }
            if (made > 0 && ++steadyAllocating == 1) firstAllocating = std::to_string(counted);
          },
          [&] {
            objectsBefore = census(engine, wasActive);
            before = bench::allocations.load();
          });
    }
    state.counters["plays"] = plays;
    state.counters["frames_counted"] = counted;
    state.counters["steady_frames"] = steady;
    state.counters["steady_frames_allocating (0)"] = steadyAllocating;
    state.counters["steady_worst_allocations"] = static_cast<double>(steadyWorst);
    state.counters["steady_allocations_total"] = static_cast<double>(steadyTotal);
    state.counters["frames_making_or_destroying"] = changing;
    state.counters["of_them_allocating"] = changingAllocating;
    state.counters["their_allocations_total"] = static_cast<double>(changingTotal);
    if (!firstAllocating.empty())
      state.SetLabel("first steady frame allocating: " + firstAllocating + ", the most: " + std::to_string(worstFrame));
  }
}

BENCHMARK(AutopilotFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
