// The game executable: reads the flags and the content's identity, sets up the engine's services and
// runs the frames.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/game/Options.h"
#include "game/Setup.h"
#include "platform/desktop/SystemOpener.h"
#include "platform/engine/AnalyticsFile.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileSettings.h"
#include "platform/script/ScriptRunner.h"

namespace {

constexpr int kHeadlessFrames = 600;

int run(const app::GameOptions& options) {
  std::filesystem::path content = options.content.value_or(engine::defaultContentDir());
  engine::AppInfo info = engine::loadAppInfo(content / "app.json");
  std::filesystem::path dataDir = options.dataDir.value_or(engine::defaultDataDir(info.identifier));

  engine::EngineOptions setup;
  setup.seed = options.seed;
  setup.settings = std::make_unique<engine::FileSettingsBackend>(dataDir);
  setup.echoLog = true;
  engine::Engine engine(std::move(setup));
  game::setUpEngine(engine, content, info);

  if (options.headless) {
    engine.analytics().setSink(engine::analyticsFileSink(dataDir, engine.time(), engine.log()));
  } else {
    engine.links().setOpener(desktop::openWithSystem);
    engine.log().info("The game window is not available yet; running without one");
  }
  if (options.screenshot || options.size || options.fullscreen)
    engine.log().info("--screenshot, --size and --fullscreen are not available yet; ignored");

  game::startFirstScene(engine);
  int code = 0;
  if (options.script) {
    code = script::runScriptFile(engine, options.script->string(), std::cerr);
  } else {
    int frames = options.frames.value_or(kHeadlessFrames);
    for (int i = 1; i < frames && !engine.quitRequested(); ++i) engine.step(script::ScriptRunner::kFrameTime);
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
  } catch (const std::exception& e) {
    std::fprintf(stderr, "game: %s\n", e.what());
    return 1;
  }
}
