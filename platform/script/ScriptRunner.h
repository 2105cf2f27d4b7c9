// Plays a text script against an engine at a fixed 1/60 s frame: taps, holds, swipes, typing and
// checks. Exit codes: 0 when every check holds, 1 at the first that fails, 2 for a script that
// cannot be read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/script/CommandTable.h"

namespace script {

// A check that does not hold, or a command that cannot be carried out (exit code 1).
struct CheckFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScriptSetup {
  const CommandTable* commands = nullptr;  // the standard table when null
  // Saves the last frame as a PNG; answers an error text, empty when saved. Empty headless.
  std::function<std::string(const std::string& file)> screenshot;
  // Hears each line of a direct command (one that acts on the game, not through the inputs) just
  // before it runs: a recording keeps them.
  std::function<void(const std::string& line)> onDirect;
  // False while a replay does a recorded line again: the replay steps the recorded frames itself.
  bool stepFrames = true;
  // The run stops once the engine has stepped this many frames; the lines left are not played and the
  // script ends as one whose checks held (exit code 0), saying where it stopped.
  std::optional<std::int64_t> lastFrame;
};

// A script is a few hundred lines; a file past this is not one.
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;

class ScriptRunner {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;
  static constexpr float kMaxSeconds = 3600;  // the longest `wait`; `frames` stops at as many frames
  static constexpr int kMaxFrames = 216000;
  static constexpr int kWaitForFrames = 3600;  // the most `wait scene` and `wait object` step: 60 s

  explicit ScriptRunner(engine::Engine& engine, ScriptSetup setup = {});
  ~ScriptRunner();

  // Reads the whole script before anything plays: 0, or 2 with "script line N: …" on `err` for a
  // line that cannot be read. Later failures go to `err` too.
  int start(const std::string& text, std::ostream& err);
  // Plays on until the engine has stepped one more frame, or to the script's end: false once it has
  // ended, and result() says how.
  bool advance();
  // The exit code of a script that has ended.
  int result() const { return result_; }
  // start and every frame at once: the exit code.
  int run(const std::string& text, std::ostream& err);
  // Reads and does one line at once, frames and all (a replay's recorded command); throws ScriptError
  // or CheckFailed.
  void runLine(const std::string& line);
  // Reads one line without doing it; throws ScriptError when it cannot be done by this runner.
  void checkLine(const std::string& line) { compile(line); }

  // ---- For commands. ----
  engine::Engine& engine() const { return engine_; }
  const ScriptSetup& setup() const { return setup_; }
  // co_await: the frames pass (the runner steps them).
  FramesWait frames(int n) const { return {setup_.stepFrames ? n : 0}; }
  // Whole frames until at least that much time has passed.
  FramesWait seconds(float s) const;
  // OBJ: an active object of that name, else an inactive one; more than one active is an error.
  // "*" is the one object that carries a component of `type`. Throws CheckFailed.
  engine::SceneObject& object(const std::string& name, const engine::TypeInfo& type) const;
  engine::SceneObject& object(const std::string& name) const;
  // A flag that is set once the record holds an entry containing `text`: one kept from before the
  // play, or one added while it runs (heard as it arrives, so the record's cap can't hide it).
  std::shared_ptr<const bool> watch(engine::History& record, std::string text);

 private:
  struct Compiled {
    Step step;
    bool direct = false;
  };
  // Null step for an empty line; throws ScriptError.
  Compiled compile(const std::string& line);
  struct Watch {
    engine::History* record;
    std::string text;
    std::shared_ptr<bool> seen;
  };
  class Listening;
  struct Line {
    int number;
    Step step;
    std::string direct;  // the line itself, for a direct command
  };
  // Ends the play with that exit code.
  bool end(int code);

  engine::Engine& engine_;
  ScriptSetup setup_;
  std::vector<Watch> watches_;
  std::vector<Line> lines_;
  std::ostream* err_ = nullptr;
  std::unique_ptr<Listening> listening_;  // while the script plays
  std::size_t next_ = 0;                  // the line to play after the current one
  Play current_;
  int waiting_ = 0;  // frames the current line waits for
  int result_ = 0;
};

// The value texts match: equal, or the same apart from numbers that differ by 0.001 at most.
bool sameValue(const std::string& expected, const std::string& actual);

// The whole game's script entry: `--script FILE` and the scenario tests.
int runScript(engine::Engine& engine, const std::string& text, std::ostream& err,
              const ScriptSetup& setup = {});
int runScriptFile(engine::Engine& engine, const std::string& path, std::ostream& err,
                  const ScriptSetup& setup = {});

}  // namespace script
