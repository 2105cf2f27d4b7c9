// A recorded run as a text file: what a replay needs to play it again, and the hashes it must meet.
//
//   recording 1                 the format of the lines
//   version 2                   the state hash's (kStateHashVersion): another is refused
//   seed 1                      content 0123456789abcdef            screen 1280 720
//   int "key" 3                 string "key" "text"                 (the stored settings at the start)
//   frame N DT [AUDIO]          the frame's time step, and the audio clock after its mix when that is
//                               not the clock before plus the time step (hex floats, exact)
//   held N fire 1 · stick N X Y · look N X Y · pointer N 1 X Y        touch controls
//   down N ID X Y · drag N ID X Y · up N ID X Y · type N "text" · size N W H      the UI screen
//   command N "tap Play"        a script line that acts on the game directly
//   hash N HEX                  the state after frame N (every 60 frames, none left out)
//   end N HEX                   the number of frames (at most 60 past the last hash) and the final state
//
// An input's N is the frame whose start it reaches: it is fed just before that frame steps; inputs
// come in frame order. A frame without a `frame` line repeats the previous frame's time step.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/AppendFile.h"
#include "platform/engine/Math.h"
#include "platform/engine/Settings.h"

namespace replay {

// A recording that cannot be read or played: the file and line, and what is wrong.
struct RecordingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RecordedInput {
  enum class Kind { Held, Stick, Look, Pointer, Down, Drag, Up, Type, Size, Command };
  std::int64_t frame = 0;
  Kind kind = Kind::Held;
  int code = 0;          // the control (Held), the pointer id (Down, Drag, Up), the width (Size)
  bool flag = false;     // held, pointer down
  engine::Vec2 point{};  // stick, look, pointer and UI points; the height in y for Size
  std::string text{};    // typed text, a command line
};

struct FrameStep {
  std::int64_t frame = 0;
  float frameTime = 0;
  std::optional<double> audioClock;
};

struct Recording {
  std::uint64_t seed = 1;
  std::uint64_t content = 0;
  int width = 0, height = 0;
  engine::SettingsSnapshot settings;
  std::vector<FrameStep> steps;       // in frame order, only where something changes
  std::vector<RecordedInput> inputs;  // in the order they were fed
  std::vector<std::pair<std::int64_t, std::uint64_t>> hashes;
  std::int64_t frames = 0;
  std::uint64_t finalHash = 0;
};

// Writes a recording line by line as the run goes; a write that fails is reported once by `ok()`.
class RecordingWriter {
 public:
  // Throws RecordingError when the file cannot be created.
  explicit RecordingWriter(const std::filesystem::path& file);
  void header(std::uint64_t seed, std::uint64_t content, int width, int height,
              const engine::SettingsSnapshot& settings);
  void step(const FrameStep& step);
  void input(const RecordedInput& input);
  void hash(std::int64_t frame, std::uint64_t hash);
  void end(std::int64_t frames, std::uint64_t hash);
  bool ok() const { return !file_.failed(); }

 private:
  // Hands what is gathered to the file: at every hash and at the end, and whenever 4 KiB are waiting.
  void write(bool now);

  engine::AppendFile file_;
  std::ostringstream out_;
};

// Throws RecordingError naming the file and line.
Recording readRecording(const std::filesystem::path& file);

}  // namespace replay
