// The flags of the game executable. Header-only so the tests parse exactly what the game parses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/autopilot/Autopilot.h"
#include "platform/desktop/Quality.h"
#include "platform/engine/CommandLine.h"

namespace app {

// The zeros are only starting values: a size that comes through acceptSize has both sides at 1 or
// more.
struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// An empty optional means the flag was not given, which leaves the choice to the code that runs
// the game: without frames, for example, a plain headless run falls back to 600 while a windowed
// one has no frame limit.
struct GameOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = false;
  bool verbose = false;
  bool probe = false;
  std::optional<int> frames;  // run this many frames, then quit
  // A replay ignores this and takes the seed stored in its recording.
  std::uint64_t seed = 1;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> content;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
  // Kept as text, but only after Level::parse has accepted it; main.cpp parses it again and
  // dereferences the result unchecked, so nothing unparsed may be stored here. The same holds for
  // skill and Skill::parse.
  std::optional<std::string> autopilot;
  std::optional<std::string> skill;  // the autopilot's: "novice" or "expert"
  std::optional<WindowSize> size;
  std::optional<desktop::Quality> quality;
  friend bool operator==(const GameOptions&, const GameOptions&) = default;
};

// When exitNow is set, options may be half filled or contradictory, and main returns without using
// them.
struct OptionsOutcome {
  GameOptions options;
  std::optional<int> exitNow;  // set when the program should print `message` and stop with this code
  std::string message;         // for stdout when the code is 0, else for stderr
};

// The returned function keeps a reference to target, so target must outlive the parse. Only an
// empty text is refused: whether the path exists is not looked at here, and a missing script, for
// one, is found later by readScript.
inline engine::CommandLine::Accept acceptPath(std::optional<std::filesystem::path>& target) {
  return [&target](const std::string& text) {
    if (text.empty()) return false;
    target = text;
    return true;
  };
}

inline engine::CommandLine::Accept acceptSize(std::optional<WindowSize>& target) {
  return [&target](const std::string& text) {
    // Splits at the first x: "1280x720" gives "1280" and "720", and a text without an x is
    // refused.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    // Both halves are read into a local, so a bad height after a good width leaves target as it
    // was.
    WindowSize size;
    if (!engine::acceptWhole<int>(size.width, 1)(text.substr(0, x)) ||
        !engine::acceptWhole<int>(size.height, 1)(text.substr(x + 1)))
      return false;
    target = size;
    return true;
  };
}

// Works in two stages: each flag is registered with the field of out.options it fills, then the
// arguments are parsed and the flags checked against each other. The handlers hold references into
// out, so the parse has to happen before this function returns.
inline OptionsOutcome parseOptions(const std::vector<std::string>& args) {
  OptionsOutcome out;
  GameOptions& o = out.options;
  engine::CommandLine cl("game");
  cl.flag("--help", "show this help and exit", o.help);
  cl.flag("--version", "print the version and exit", o.version);
  cl.flag("--headless", "run without a window, audio device or network", o.headless);
  cl.option("--frames", "N", "a whole number from 0",
            "run N frames of 1/60 s, then quit (headless: 600); a script or the autopilot stops there too",
            engine::acceptWhole<int>(o.frames));
  cl.option("--data-dir", "DIR", "a directory", "keep stored settings and analytics in DIR",
            acceptPath(o.dataDir));
  cl.option("--seed", "N", "a whole number from 0", "seed the random source (default 1)",
            engine::acceptWhole<std::uint64_t>(o.seed));
  cl.option("--script", "FILE", "a file", "play the timed taps, holds, swipes and checks in FILE",
            acceptPath(o.script));
  cl.option("--content", "DIR", "a directory", "read the game's content from DIR", acceptPath(o.content));
  cl.option("--screenshot", "FILE", "a file", "save the last frame as a PNG image in FILE",
            acceptPath(o.screenshot));
  cl.option("--record", "FILE", "a file", "record every input and frame of the run in FILE",
            acceptPath(o.record));
  cl.option("--replay", "FILE", "a file", "play a recording again, headless, and check its state hashes",
            acceptPath(o.replay));
  cl.option("--autopilot", "LEVEL", "a level such as Smokefactory:0, DustIndia:14 or NightSniper:24",
            "let the autopilot play from the splash to LEVEL and win it (exit 0) or lose it (exit 3)",
            [&o](const std::string& text) {
              if (!game::autopilot::Level::parse(text)) return false;
              o.autopilot = text;
              return true;
            });
  cl.option("--skill", "SKILL", "novice or expert",
            "how well the autopilot plays (default expert): a novice reacts, aims and turns as a person does",
            [&o](const std::string& text) {
              if (!game::autopilot::Skill::parse(text)) return false;
              o.skill = text;
              return true;
            });
  cl.flag("--fullscreen", "fill the screen", o.fullscreen);
  cl.option("--size", "WxH", "a size such as 1280x720", "the window's size in pixels", acceptSize(o.size));
  cl.option("--quality", "LEVEL", "LOW, MEDIUM, HIGH or AUTO",
            "draw at LEVEL (default: the player's choice, AUTO at first; HIGH with --script, --record, "
            "--screenshot, --frames or --autopilot)",
            [&o](const std::string& text) {
              // An unknown level leaves quality empty, and that same emptiness is what refuses the
              // flag.
              o.quality = desktop::parseQuality(text);
              return o.quality.has_value();
            });
  cl.flag("--verbose", "also write every log line to stderr (they always go to game.log in the data folder)",
          o.verbose);
  cl.flag("--probe",
          "print where the buttons and touch controls are and where the player stands and looks, for tests",
          o.probe);

  // The first matching branch decides, so errors come before help and version: "--help --skill
  // novice" exits with 2 and the message about the skill, and "--help --version" prints the help
  // alone. A new rule about combined flags belongs above the help branch, or --help would hide it.
  if (auto error = cl.parse(args)) {
    out.exitNow = 2;
    out.message = *error;
  } else if (o.autopilot && o.script) {
    out.exitNow = 2;
    out.message = "game: --autopilot and --script both play the game; give one (see --help)";
  } else if (o.skill && !o.autopilot) {
    out.exitNow = 2;
    out.message = "game: --skill is the autopilot's; give it with --autopilot (see --help)";
  } else if (o.replay && (o.script || o.record || o.screenshot || o.frames || o.autopilot)) {
    // A replay plays exactly what was recorded, with nothing of its own.
    out.exitNow = 2;
    out.message =
        "game: --replay plays a recording alone; it takes no --script, --record, --screenshot or --frames "
        "(see --help)";
  } else if (o.help) {
    out.exitNow = 0;
    out.message = cl.help();
  } else if (o.version) {
    out.exitNow = 0;
    // Needs no line end of its own, since main adds one to a message that lacks it.
    out.message = std::string("game ") + GAME_VERSION;
  }
  return out;
}

}  // namespace app
