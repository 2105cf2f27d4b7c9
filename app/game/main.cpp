// The game executable: reads the flags and the content's identity, sets up the engine's services and
// runs the frames, in the game window when there is a display and headless otherwise.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game/Options.h"
#include "app/game/Probe.h"
#include "game/Setup.h"
#include "game/autopilot/Autopilot.h"
#include "platform/desktop/Host.h"
#include "platform/desktop/Presenter.h"
#include "platform/desktop/SystemOpener.h"
#include "platform/desktop/Window.h"
#include "platform/engine/AnalyticsFile.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileSettings.h"
#include "platform/engine/LogFile.h"
#include "platform/engine/WholeFile.h"
#include "platform/engine/content/ContentLimits.h"
#include "platform/replay/Recorder.h"
#include "platform/replay/Replayer.h"
#include "platform/replay/StateHash.h"
#include "platform/script/ScriptRunner.h"

namespace {

constexpr int kHeadlessFrames = 600;
constexpr double kAutopilotSeconds = 600;  // of play, from the level's start

// Says which scene runs whenever it changes, so a run's output reads as what the player went through.
class SceneAnnouncer : public engine::EngineService {
 public:
  void sceneChanged(engine::Engine& engine) override {
    engine.log().notice("Scene: " + engine.scene().name());
  }
};

// Every line goes to the log file; the terminal shows the notices (scene changes, outcomes), and the
// rest only with --verbose. `log` is filled in once the engine exists, so a log file that fails while
// the settings load still gets its line in memory later.
// The terminal's share of the log: the notices on stdout, the rest on stderr with --verbose.
engine::Log::Sink terminalSink(bool verbose) {
  return [verbose](const std::string& line, bool notice) {
    if (notice)
      std::printf("%s\n", line.c_str());
    else if (verbose)
      std::fprintf(stderr, "%s\n", line.c_str());
  };
}

std::vector<engine::Log::Sink> logSinks(const std::filesystem::path& dataDir, bool verbose,
                                        std::shared_ptr<engine::Log*> log) {
  std::vector<engine::Log::Sink> sinks;
  sinks.push_back(engine::logFileSink(dataDir, [log](const std::string& line) {
    if (*log) (*log)->info(line);
  }));
  sinks.push_back(terminalSink(verbose));
  return sinks;
}

// Exit code of a run the flags rule out.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The script is read before anything starts, so a missing one stops the run before the first scene.
std::string readScript(const std::filesystem::path& file) {
  engine::WholeFile read = engine::readWholeFile(file, script::kMaxScriptBytes);
  if (read.missing) throw UsageError("script " + file.string() + ": cannot be read (no such file)");
  if (!read.ok()) throw UsageError("script " + file.string() + ": " + read.error);
  return read.text;
}

desktop::PresenterOptions windowOptions(const app::GameOptions& options, const engine::AppInfo& info) {
  desktop::PresenterOptions p;
  p.window.title = info.productName;
  if (options.size) {
    p.window.width = options.size->width;
    p.window.height = options.size->height;
  }
  p.window.fullscreen = options.fullscreen;
  // Only a player's own run follows the stored choice (and AUTO); a run that is watched, measured or
  // compared draws at one level.
  bool player = !options.script && !options.record && !options.screenshot && !options.autopilot && !options.frames;
  p.quality = options.quality ? options.quality : player ? std::nullopt : std::optional(desktop::Quality::High);
  return p;
}

// Everything a run keeps while its frames play. In a browser the frames go on after main returns,
// so it lives on the heap, held by the frame loop.
struct Session {
  app::GameOptions options;
  replay::Recording recording;  // what a replay plays
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<desktop::Presenter> window;
  // What plays the frames, when not the window's player: the autopilot, a script or a replay.
  std::unique_ptr<game::autopilot::Autopilot> pilot;
  std::unique_ptr<script::ScriptRunner> script;
  std::unique_ptr<replay::Replayer> replayer;
  replay::Recorder* recorder = nullptr;
  std::filesystem::path dataDir;
  std::optional<std::chrono::steady_clock::time_point> playedUntil;  // the autopilot's last frame
  int code = 0;
};

// A run without a window plays as many of its frames in one frame of the host as fit in this much
// time: a native run loops on at once, a browser's page gets control back between them.
constexpr double kHeadlessFrameBudget = 0.05;

// Calls `step` until it returns false or the budget is spent; false once it has returned false.
bool stepWithin(double budget, const std::function<bool()>& step) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now();
  while (step())
    if (std::chrono::duration<double>(Clock::now() - start).count() >= budget) return true;
  return false;
}

// How long one frame of the host spends on autopilot frames before it draws. The autopilot plays as
// fast as the machine allows, not at the pace of the screen: its frames get three times as long as
// the rest of the host's frame took (the draw, and in a browser the page's own work), so that where
// drawing is slow (a browser without a graphics chip) the play still gets most of the time; at
// least the shortest budget, at most the longest, so that the window stays responsive.
constexpr double kAutopilotShortestBudget = 0.012, kAutopilotLongestBudget = 0.25;
constexpr double kAutopilotShare = 3;

// Plays the level; false once it has ended, with its table line printed: exit 0 when won, 3 when lost.
bool autopilotFrame(Session& s) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now();
  double away = s.playedUntil ? std::chrono::duration<double>(start - *s.playedUntil).count() : 0;
  double budget = s.window ? std::clamp(kAutopilotShare * away, kAutopilotShortestBudget, kAutopilotLongestBudget)
                           : kHeadlessFrameBudget;
  bool playing = true;
  do {
    playing = s.pilot->advance(kAutopilotSeconds, script::ScriptRunner::kFrameTime);
    if (playing && s.window && s.engine->time().frameCount % 30 == 0) s.window->setTitle(s.pilot->status());
    s.playedUntil = Clock::now();
  } while (playing && std::chrono::duration<double>(*s.playedUntil - start).count() < budget);
  if (s.window) {
    s.window->pollEvents(false);
    s.window->draw();
  }
  if (playing) return true;
  const game::autopilot::Report& report = s.pilot->report();
  std::printf("%s\n%s\n", game::autopilot::Report::header().c_str(), report.line().c_str());
  std::fflush(stdout);
  s.code = report.won ? 0 : 3;
  return false;
}

// Runs the session's frames through the host's frame loop, then `done`. A failure inside a frame ends
// the run as one before the frames would: said on stderr, exit 1.
void runSession(const std::shared_ptr<Session>& session, std::function<bool()> frame, std::function<int()> done) {
  desktop::host::runFrames(
      [session, frame = std::move(frame)] {
        try {
          return frame();
        } catch (const std::exception& e) {
          std::fprintf(stderr, "game: %s\n", e.what());
          session->code = 1;
          return false;
        }
      },
      std::move(done), session->window != nullptr);
}

// The run's end: the recording closed, the screenshot taken, the settings on disk; the exit code.
int finish(Session& s) {
  if (s.recorder) s.recorder->finish();
  if (s.window && s.options.screenshot) {
    if (std::string error = s.window->screenshot(*s.options.screenshot); !error.empty()) {
      std::fprintf(stderr, "game: %s\n", error.c_str());
      s.code = s.code ? s.code : 1;
    }
  }
  s.engine->settings().flush();
  if (s.engine->settings().dirty()) {
    std::fprintf(stderr, "game: this run's progress was not saved in %s\n", s.dataDir.c_str());
    s.code = s.code ? s.code : 1;
  }
  return s.code;
}

// Runs the frames the options ask for through the host's frame loop, then finishes the run; the
// exit code once they are done (in a browser, 0 at once: the frames go on).
int playFrames(const std::shared_ptr<Session>& session, const std::optional<std::string>& scriptText) {
  Session& s = *session;
  engine::Engine& engine = *s.engine;
  desktop::Presenter* window = s.window.get();
  std::function<bool()> frame;
  if (s.options.autopilot) {
    game::autopilot::Skill skill = *game::autopilot::Skill::parse(s.options.skill.value_or("expert"));
    skill.seed = s.options.seed;
    s.pilot = std::make_unique<game::autopilot::Autopilot>(engine, *game::autopilot::Level::parse(*s.options.autopilot),
                                                           skill);
    if (s.options.frames) s.pilot->stopAt(*s.options.frames);
    frame = [&s] { return autopilotFrame(s); };
  } else if (scriptText) {
    script::ScriptSetup setup;
    setup.commands = &game::scriptCommands();
    setup.lastFrame = s.options.frames;
    if (s.recorder) setup.onDirect = [recorder = s.recorder](const std::string& line) { recorder->command(line); };
    if (window) {
      // The script steps the engine at its fixed frame time; every frame is drawn as it ends.
      window->drawEveryFrame();
      setup.screenshot = [window](const std::string& file) { return window->screenshot(file); };
    }
    s.script = std::make_unique<script::ScriptRunner>(engine, setup);
    s.code = s.script->start(*scriptText, std::cerr);
    // In the window one frame of the script per frame of the host, as the game plays; without it, as
    // many as fit.
    frame = [&s] {
      bool more = s.window ? s.script->advance() : stepWithin(kHeadlessFrameBudget, [&s] { return s.script->advance(); });
      if (!more) s.code = s.script->result();
      return more;
    };
  } else if (window) {
    int frames = 0;
    frame = [&s, frames]() mutable {
      return s.window->frame() && (!s.options.frames || ++frames < *s.options.frames);
    };
  } else {
    int frames = 1;
    int last = s.options.frames.value_or(kHeadlessFrames);
    frame = [&s, frames, last]() mutable {
      return stepWithin(kHeadlessFrameBudget, [&] {
        if (frames >= last || s.engine->quitRequested()) return false;
        s.engine->step(script::ScriptRunner::kFrameTime);
        return ++frames < last;
      });
    };
  }
  runSession(session, std::move(frame), [session] { return finish(*session); });
  return s.code;
}

// Plays a recording headless on an engine set up as the recorded one, touching no stored files, as
// many frames in one frame of the host as fit. The exit code (in a browser, 0 at once: the frames go
// on).
int runReplay(const app::GameOptions& options, const std::filesystem::path& content,
              const engine::AppInfo& info) {
  auto session = std::make_shared<Session>();
  Session& s = *session;
  try {
    s.recording = replay::readRecording(*options.replay);
  } catch (const replay::RecordingError& e) {
    throw UsageError(e.what());
  }
  if (std::uint64_t here = replay::contentHash(content); here != s.recording.content)
    throw UsageError("recording " + engine::escapedForError(options.replay->string()) +
                     " was made on other content (content hash " +
                     replay::hashText(s.recording.content) + ", this content " + replay::hashText(here) + ")");
  engine::EngineOptions setup;
  setup.seed = s.recording.seed;
  setup.settings = replay::recordedSettings(s.recording);
  setup.logSinks = {terminalSink(options.verbose)};
  s.engine = std::make_unique<engine::Engine>(std::move(setup));
  engine::Engine& engine = *s.engine;
  game::setUpEngine(engine, content, info);
  engine.addService(std::make_unique<SceneAnnouncer>());
  s.replayer = std::make_unique<replay::Replayer>(
      engine, s.recording, [&engine] { game::startFirstScene(engine); }, game::scriptCommands(), std::cout,
      std::cerr);
  runSession(
      session,
      [&s] {
        bool more = stepWithin(kHeadlessFrameBudget, [&s] { return s.replayer->advance(); });
        if (!more) s.code = s.replayer->result();
        return more;
      },
      [session] {
        std::cout.flush();
        return session->code;
      });
  return s.code;
}

int run(const app::GameOptions& options) {
  std::filesystem::path content = options.content.value_or(engine::defaultContentDir());
  engine::AppInfo info = engine::loadAppInfo(content / "app.json");
  if (options.replay) return runReplay(options, content, info);
  std::filesystem::path dataDir = options.dataDir.value_or(engine::defaultDataDir(info.identifier));

  bool windowed = !options.headless && desktop::displayAvailable();
  if (options.screenshot && !windowed)
    throw UsageError("--screenshot needs the game window and this run is headless" +
                     std::string(options.headless ? "" : " (no display found)"));

  std::optional<std::string> scriptText;
  if (options.script) scriptText = readScript(*options.script);

  auto session = std::make_shared<Session>();
  session->options = options;
  session->dataDir = dataDir;
  auto logPointer = std::make_shared<engine::Log*>(nullptr);
  engine::EngineOptions setup;
  setup.seed = options.seed;
  // The autopilot plays on settings of its own unless it is given a data folder: a player's progress
  // and log stay as they were.
  bool ownData = !options.autopilot || options.dataDir;
  setup.logSinks = ownData ? logSinks(dataDir, options.verbose, logPointer)
                           : std::vector<engine::Log::Sink>{terminalSink(options.verbose)};
  if (ownData) {
    auto stored = std::make_unique<engine::FileSettingsBackend>(dataDir);
    // Said once, at the start: the run goes on, but what it wins will not be kept.
    if (auto why = stored->writable())
      std::fprintf(stderr, "game: the data folder %s cannot be written (%s); progress made in this run will not be kept\n",
                   dataDir.c_str(), why->c_str());
    stored->setAfterSave(desktop::host::storedFilesChanged);
    setup.settings = std::move(stored);
  }
  session->engine = std::make_unique<engine::Engine>(std::move(setup));
  engine::Engine& engine = *session->engine;
  *logPointer = &engine.log();
  desktop::host::setStoreFailureReport([logPointer](const std::string& why) {
    if (*logPointer) (*logPointer)->info(why);
  });
  game::setUpEngine(engine, content, info);
  engine.addService(std::make_unique<SceneAnnouncer>());
  if (options.probe) engine.addService(std::make_unique<app::Probe>());

  if (windowed) {
    engine.links().setOpener(desktop::openWithSystem);
    session->window = std::make_unique<desktop::Presenter>(engine, windowOptions(options, info));
  } else {
    if (!options.headless) engine.log().info("No display found; running without a window");
    if (options.size || options.fullscreen)
      engine.log().info("--size and --fullscreen need a window; ignored");
    if (ownData) engine.analytics().setSink(engine::analyticsFileSink(dataDir, engine.time(), engine.log()));
  }
  if (options.autopilot)
    game::autopilot::prepareSettings(engine.settings(), *game::autopilot::Level::parse(*options.autopilot));

  if (options.record) {
    try {
      session->recorder = &replay::Recorder::start(engine, *options.record, options.seed,
                                                   replay::contentHash(content), std::cout);
    } catch (const replay::RecordingError& e) {
      throw UsageError(e.what());
    }
  }
  game::startFirstScene(engine);
  return playFrames(session, scriptText);
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails like one to a full disk, instead of ending the game.
  std::signal(SIGXFSZ, SIG_IGN);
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
