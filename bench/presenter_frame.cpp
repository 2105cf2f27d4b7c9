// The window's frame beside the bench's reference drawing (bench/ReferenceFrame.h), in one run under
// software GL on a private X display: each commando map's level-0 spawn facing its enemies,
// NightSniper from the rooftop and through the scope at full zoom on mission 1's target, the main
// menu, and a 600-frame camera path per map, at 1280×720 and 2400×1080. For each: the wall time of a
// frame (median of a warm run, glFinish before the clock stops), the ratio to the reference, the draw
// calls and triangles (the most along a path), and the most C++ allocations in any frame. The goals:
// ≤ 150 calls and no allocation in every frame. (A GPU timer query is not used: under the software
// renderer it reads a fraction of the wall time.) `--quick` runs 60-frame paths; `--quality LEVEL`
// draws at that level (default HIGH); `--only WORD` draws only the poses whose name holds WORD.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "bench/ReferenceFrame.h"
#include "game/Setup.h"
#include "game/sniper/SniperController.h"
#include "game/sniper/Targets.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/Presenter.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Slider.h"
#include "platform/kit/NpcBrain.h"
#include "platform/script/ScriptRunner.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

constexpr int kMostDrawCalls = 150;
constexpr int kWarmFrames = 12;  // past the frames still scenery takes to be merged
constexpr int kTimedFrames = 9;
constexpr int kReferenceEvery = 10;  // along a path the reference draws every tenth pose

// What the presenter drew there before it culled or merged anything: the calls of its main 3D pass
// (sky, shapes, model parts), which the reference spreads its triangles over, in its depth pass too.
// Measured once, frozen.
struct Pose {
  const char* name;
  int referenceCalls;
};

void run(engine::Engine& e, const std::string& script) {
  std::ostringstream err;
  if (script::runScript(e, script, err)) throw std::runtime_error("the pose did not load: " + err.str());
}

engine::Transform& eye(engine::Engine& e) {
  engine::Camera* camera = engine::Camera::main(e);
  if (!camera) throw std::runtime_error("the scene has no camera");
  return camera->object().transform;
}

// The eye turned towards the middle of the enemies standing.
void faceEnemies(engine::Engine& e) {
  Vec3 sum{}, at = eye(e).position();
  int n = 0;
  for (kit::NpcBrain* npc : e.findAll<kit::NpcBrain>())
    if (npc->object().activeInHierarchy()) {
      sum = sum + npc->object().transform.position();
      ++n;
    }
  if (n == 0) throw std::runtime_error("no enemy stands on the map");
  Vec3 to = sum * (1.0f / static_cast<float>(n)) - at;
  to.y = 0;
  eye(e).setRotation(engine::Quat::lookRotation(to.normalized()));
}

void commando(engine::Engine& e, const char* map, int mode) {
  game::startFirstScene(e);
  run(e, std::string("set ShowcutScene 1\nset Level 0\nset Mode ") + std::to_string(mode) + "\nload " + map +
             "\nexpect scene " + map + "\nwait 0.5");
  faceEnemies(e);
}

void sniper(engine::Engine& e, bool scoped) {
  game::startFirstScene(e);
  run(e,
      "set levelIndex 0\nexpect scene Splash\nwait 4.1\nload gunSelection\nwait 5.2\ntap levelManagerTrue\n"
      "frames 1\ntap \"missionSelectButton 0\"\ntap selectGun\nwait 6\nexpect scene NightSniper\nwait 2\n"
      "tap startMission\nwait 1");
  if (!scoped) return;
  run(e, "press scope\nwait 0.5");
  if (auto* sc = e.findFirst<game::SniperController>(); sc && sc->zoomSlider)
    sc->zoomSlider->value = sc->zoomSlider->minValue;
  run(e, "wait 1.5");
  for (game::enemyHealth* target : e.findAll<game::enemyHealth>())
    if (target->object().activeInHierarchy()) {
      Vec3 to = target->object().transform.position() + Vec3{0, 1.5f, 0} - eye(e).position();
      eye(e).setRotation(engine::Quat::lookRotation(to.normalized()));
      return;
    }
  throw std::runtime_error("mission 1 has no target standing");
}

void menu(engine::Engine& e) {
  game::startFirstScene(e);
  run(e, "expect scene Splash\nwait 4.1\nexpect scene MainMenu\nwait 0.5");
}

struct Row {
  std::string pose;
  int width, height;
  double ours, reference;  // ms
  int calls, referenceCalls;
  long long triangles, referenceTriangles, allocations;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double timed(const std::function<void()>& draw) {
  auto start = Clock::now();
  draw();
  glFinish();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Bench {
 public:
  Bench(engine::Engine& e, desktop::Presenter& window, bench::ReferenceFrame& reference)
      : e_(e), window_(window), reference_(reference) {}

  void drawOurs() { window_.draw(); }
  void drawReference(int calls) { reference_.draw(e_, calls, window_.layoutWidth(), window_.layoutHeight()); }

  Row still(const Pose& pose) {
    reference_.gather(e_);
    Row row = start(pose);
    for (int i = 0; i < kWarmFrames; ++i) {
      drawOurs();
      drawReference(pose.referenceCalls);
    }
    std::vector<double> ours, theirs;
    for (int i = 0; i < kTimedFrames; ++i) {
      long long before = bench::allocations.load();
      double ms = timed([&] { drawOurs(); });
      note(row, bench::allocations.load() - before);
      ours.push_back(ms);
      theirs.push_back(timed([&] { drawReference(pose.referenceCalls); }));
    }
    return finish(row, ours, theirs);
  }

  // From the pose's eye: walks `metres` ahead while turning once round.
  Row path(const Pose& pose, int frames, float metres) {
    reference_.gather(e_);
    Row row = start(pose);
    row.pose += " path";
    engine::Transform& t = eye(e_);
    Vec3 from = t.position(), ahead = t.forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    engine::Quat facing = t.rotation();
    std::vector<double> ours, theirs;
    ours.reserve(static_cast<std::size_t>(frames));
    theirs.reserve(static_cast<std::size_t>(frames));
    for (int i = -kWarmFrames; i < frames; ++i) {
      float f = static_cast<float>(std::max(i, 0)) / static_cast<float>(frames);
      t.setPosition(from + ahead * (metres * f));
      t.setRotation(engine::Quat::angleAxis(360 * f, Vec3::up()) * facing);
      long long before = bench::allocations.load();
      double ms = timed([&] { drawOurs(); });
      if (i < 0) continue;
      note(row, bench::allocations.load() - before);
      ours.push_back(ms);
      if (i % kReferenceEvery == 0) theirs.push_back(timed([&] { drawReference(pose.referenceCalls); }));
    }
    t.setPosition(from);
    t.setRotation(facing);
    return finish(row, ours, theirs);
  }

 private:
  Row start(const Pose& pose) {
    Row row{pose.name, window_.width(), window_.height(), 0, 0, 0, 0, 0, 0, 0};
    return row;
  }
  void note(Row& row, long long made) {
    row.allocations = std::max(row.allocations, made);
    row.calls = std::max(row.calls, window_.stats().calls);
    row.triangles = std::max(row.triangles, window_.stats().triangles);
  }
  Row finish(Row row, const std::vector<double>& ours, const std::vector<double>& theirs) {
    row.ours = median(ours);
    row.reference = median(theirs);
    row.referenceCalls = reference_.stats().calls;
    row.referenceTriangles = reference_.stats().triangles;
    return row;
  }

  engine::Engine& e_;
  desktop::Presenter& window_;
  bench::ReferenceFrame& reference_;
};

struct Options {
  bool quick = false;
  desktop::Quality quality = desktop::Quality::High;
  std::string only;  // poses whose name holds it; all when empty
};

std::vector<Row> measure(int width, int height, const Options& options) {
  engine::Engine e;
  game::setUpEngine(e, std::filesystem::path(GAME_SOURCE_DIR) / "content");
  desktop::PresenterOptions po;
  po.window.vsync = false;
  po.window.width = width;
  po.window.height = height;
  po.audio = false;
  po.quality = options.quality;
  desktop::Presenter window(e, po);
  bench::ReferenceFrame reference(window.width(), window.height(), desktop::kDefaultFontFile);
  Bench b(e, window, reference);
  const int pathFrames = options.quick ? 60 : 600;
  std::vector<Row> rows;
  const Pose smoke{"Smokefactory spawn", 54}, dust{"DustIndia spawn", 46};
  const Pose roof{"NightSniper rooftop", 189}, scope{"NightSniper scope", 182};
  const Pose mainMenu{"MainMenu", 7};
  auto wanted = [&](const Pose& pose) { return std::string(pose.name).find(options.only) != std::string::npos; };
  if (wanted(smoke)) {
    commando(e, "Smokefactory", 1);
    rows.push_back(b.still(smoke));
    rows.push_back(b.path(smoke, pathFrames, 30));
  }
  if (wanted(dust)) {
    commando(e, "DustIndia", 2);
    rows.push_back(b.still(dust));
    rows.push_back(b.path(dust, pathFrames, 30));
  }
  if (wanted(roof)) {
    sniper(e, false);
    rows.push_back(b.still(roof));
    rows.push_back(b.path(roof, pathFrames, 0));
  }
  if (wanted(scope)) {
    sniper(e, true);
    rows.push_back(b.still(scope));
  }
  if (wanted(mainMenu)) {
    menu(e);
    rows.push_back(b.still(mainMenu));
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0)
      options.quick = true;
    else if (auto level = std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc
                              ? desktop::parseQuality(argv[++i])
                              : std::nullopt)
      options.quality = *level;
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
      options.only = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--quick] [--quality LOW|MEDIUM|HIGH] [--only WORD]\n", argv[0]);
      return 2;
    }
  }
  std::string why;
  auto display = desktop::VirtualDisplay::start(why, 2400, 1080);
  if (!display) {
    std::fprintf(stderr, "presenter bench skipped: no X display for the window: %s\n", why.c_str());
    return 0;
  }
  std::vector<Row> rows;
  try {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
      std::vector<Row> size = measure(w, h, options);
      rows.insert(rows.end(), size.begin(), size.end());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "presenter bench: %s\n", error.what());
    return 1;
  }
  std::printf("quality %s; wall ms a frame (median, glFinish), reference = same triangles uncut, 1 texture, 1 light\n",
              std::string(desktop::qualityName(options.quality)).c_str());
  std::printf("| pose | size | ours ms | reference ms | ratio | calls | ref calls | triangles | ref triangles | "
              "most allocs |\n|---|---|---|---|---|---|---|---|---|---|\n");
  bool failed = false;
  for (const Row& r : rows) {
    std::printf("| %s | %dx%d | %.1f | %.1f | %.2f | %d | %d | %lld | %lld | %lld |\n", r.pose.c_str(), r.width,
                r.height, r.ours, r.reference, r.reference > 0 ? r.ours / r.reference : 0.0, r.calls,
                r.referenceCalls, r.triangles, r.referenceTriangles, r.allocations);
    if (r.calls > kMostDrawCalls || r.allocations > 0) failed = true;
  }
  if (failed) std::printf("FAILED: a frame over %d draw calls or allocating\n", kMostDrawCalls);
  return failed ? 1 : 0;
}
