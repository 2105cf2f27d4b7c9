// Plays a text script against an engine at a fixed 1/60 s frame: taps, holds, swipes, typing and
// checks. Exit codes: 0 when every check holds, 1 at the first that fails, 2 for a script that
// cannot be read.
#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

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
};

class ScriptRunner {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  explicit ScriptRunner(engine::Engine& engine, ScriptSetup setup = {});

  // Reads the whole script first, then plays it; errors go to `err` as one line
  // "script line N: …".
  int run(const std::string& text, std::ostream& err);

  // ---- For commands. ----
  engine::Engine& engine() const { return engine_; }
  const ScriptSetup& setup() const { return setup_; }
  void frames(int n);
  // Whole frames until at least that much time has passed.
  void seconds(float s);
  // OBJ: an active object of that name, else an inactive one; more than one active is an error.
  // "*" is the one object that carries a component of `type`. Throws CheckFailed.
  engine::SceneObject& object(const std::string& name, const engine::TypeInfo& type) const;
  engine::SceneObject& object(const std::string& name) const;

 private:
  engine::Engine& engine_;
  ScriptSetup setup_;
};

// The value texts match: equal, or the same apart from numbers that differ by 0.001 at most.
bool sameValue(const std::string& expected, const std::string& actual);

// The whole game's script entry: `--script FILE` and the scenario tests.
int runScript(engine::Engine& engine, const std::string& text, std::ostream& err,
              const ScriptSetup& setup = {});
int runScriptFile(engine::Engine& engine, const std::string& path, std::ostream& err,
                  const ScriptSetup& setup = {});

}  // namespace script
