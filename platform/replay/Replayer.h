// Plays a recording again, headless: the same seed, stored settings, screen, inputs, frame times and
// audio clock, and checks the state hashes it kept.
#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include "platform/engine/Component.h"
#include "platform/replay/Recording.h"
#include "platform/script/CommandTable.h"

namespace replay {

// The stored settings of the recorded start, kept in memory: a replay never touches a player's files.
std::unique_ptr<engine::SettingsBackend> recordedSettings(const Recording& recording);

// Plays a recording frame by frame, on an engine set up as the recorded run was (its seed and
// recordedSettings, the same content and services): `startFirstScene` loads the first scene and
// steps the first frame, as the game's start does. Prints "state hash FRAME HEX" lines to `out`. The
// recording, the engine and the streams outlive it.
class Replayer {
 public:
  Replayer(engine::Engine& engine, const Recording& recording, std::function<void()> startFirstScene,
           const script::CommandTable& commands, std::ostream& out, std::ostream& err);
  ~Replayer();
  Replayer(const Replayer&) = delete;
  Replayer& operator=(const Replayer&) = delete;

  // Plays the next recorded frame (the first loads the first scene); false once the replay has
  // ended, and result() says how.
  bool advance();
  // 0 when every kept hash matched, 1 at the first that differs (saying where on `err`), 2 for a
  // recorded line it cannot run (found before the first frame where it can tell).
  int result() const { return result_; }

 private:
  struct Play;
  bool end(int code);

  std::unique_ptr<Play> play_;
  int result_ = 0;
};

// A whole recording at once: the Replayer's result.
int playRecording(engine::Engine& engine, const Recording& recording,
                  const std::function<void()>& startFirstScene, const script::CommandTable& commands,
                  std::ostream& out, std::ostream& err);

}  // namespace replay
