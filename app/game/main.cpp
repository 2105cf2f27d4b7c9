// The game executable: reads the flags and the content's identity, sets up the engine's services and
// runs the frames, in the game window when there is a display and headless otherwise.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game/Options.h"
#include "game/Setup.h"
#include "platform/desktop/Presenter.h"
#include "platform/desktop/SystemOpener.h"
#include "platform/desktop/Window.h"
#include "platform/engine/AnalyticsFile.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileSettings.h"
#include "platform/script/ScriptRunner.h"

namespace {

constexpr int kHeadlessFrames = 600;

// Says which scene runs whenever it changes, so a run's log reads as what the player went through.
class SceneAnnouncer : public engine::EngineService {
 public:
  void sceneChanged(engine::Engine& engine) override { engine.log().info("Scene: " + engine.scene().name()); }
};

// Exit code of a run the flags rule out.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

desktop::PresenterOptions windowOptions(const app::GameOptions& options, const engine::AppInfo& info) {
  desktop::PresenterOptions p;
  p.window.title = info.productName;
  if (options.size) {
    p.window.width = options.size->width;
    p.window.height = options.size->height;
  }
  p.window.fullscreen = options.fullscreen;
  return p;
}

int runFrames(engine::Engine& engine, const app::GameOptions& options, desktop::Presenter* window) {
  if (options.script) {
    script::ScriptSetup setup;
    setup.commands = &game::scriptCommands();
    if (window) {
      // The script steps the engine at its fixed frame time; every frame is drawn as it ends.
      window->drawEveryFrame();
      setup.screenshot = [window](const std::string& file) { return window->screenshot(file); };
    }
    return script::runScriptFile(engine, options.script->string(), std::cerr, setup);
  }
  if (window) {
    window->run(options.frames);
    return 0;
  }
  int frames = options.frames.value_or(kHeadlessFrames);
  for (int i = 1; i < frames && !engine.quitRequested(); ++i) engine.step(script::ScriptRunner::kFrameTime);
  return 0;
}

int run(const app::GameOptions& options) {
  std::filesystem::path content = options.content.value_or(engine::defaultContentDir());
  engine::AppInfo info = engine::loadAppInfo(content / "app.json");
  std::filesystem::path dataDir = options.dataDir.value_or(engine::defaultDataDir(info.identifier));

  bool windowed = !options.headless && desktop::displayAvailable();
  if (options.screenshot && !windowed)
    throw UsageError("--screenshot needs the game window and this run is headless" +
                     std::string(options.headless ? "" : " (no display found)"));

  engine::EngineOptions setup;
  setup.seed = options.seed;
  setup.settings = std::make_unique<engine::FileSettingsBackend>(dataDir);
  setup.echoLog = true;
  engine::Engine engine(std::move(setup));
  game::setUpEngine(engine, content, info);
  engine.addService(std::make_unique<SceneAnnouncer>());

  std::unique_ptr<desktop::Presenter> window;
  if (windowed) {
    engine.links().setOpener(desktop::openWithSystem);
    window = std::make_unique<desktop::Presenter>(engine, windowOptions(options, info));
  } else {
    if (!options.headless) engine.log().info("No display found; running without a window");
    if (options.size || options.fullscreen)
      engine.log().info("--size and --fullscreen need a window; ignored");
    engine.analytics().setSink(engine::analyticsFileSink(dataDir, engine.time(), engine.log()));
  }

  game::startFirstScene(engine);
  int code = runFrames(engine, options, window.get());
  if (window && options.screenshot) {
    if (std::string error = window->screenshot(*options.screenshot); !error.empty()) {
      std::fprintf(stderr, "game: %s\n", error.c_str());
      code = code ? code : 1;
    }
  }
  engine.settings().flush();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  app::OptionsOutcome parsed = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.exitNow) {
    std::FILE* stream = *parsed.exitNow == 0 ? stdout : stderr;
    std::fputs(parsed.message.c_str(), stream);
    if (!parsed.message.ends_with('\n')) std::fputc('\n', stream);
    return *parsed.exitNow;
  }
  try {
    return run(parsed.options);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "game: %s\n", e.what());
    return 2;
  } catch (const desktop::WindowError& e) {
    std::fprintf(stderr, "game: %s; run with --headless to play without a window\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "game: %s\n", e.what());
    return 1;
  }
}
