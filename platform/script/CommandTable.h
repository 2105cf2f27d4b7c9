// The commands a script may use, by name. A module adds its own (a later `aim OBJ`) to a copy of
// the standard table and hands that to the runner.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/script/Args.h"

namespace script {

class ScriptRunner;

// What one line does when its turn comes.
using Step = std::function<void(ScriptRunner&)>;
// Reads a line's arguments when the script is read (throwing ScriptError for a bad line) and
// returns its step. The runner is there for look-ups in the registry.
using Command = std::function<Step(const Args&, ScriptRunner&)>;

class CommandTable {
 public:
  // load, wait (seconds, frames, scene, object), frames, tap, tapAt, swipe, type, hold, press, stick, look, set, setString, call,
  // expect (scene, int, string, field, label, shown, hidden, log, event, link, timescale), screenshot.
  static const CommandTable& standard();

  // `name` is one word ("aim") or two ("expect scene"); two-word names are matched first.
  void add(const std::string& name, Command command);
  // A command that acts on the game itself rather than through the player's inputs (`set`, `call`,
  // `tap` by name): a recording keeps its line, so that a replay can do it again.
  void addDirect(const std::string& name, Command command);
  // The command the line's words name, and how many of the words its name took; null when unknown.
  const Command* find(const std::vector<Word>& words, std::size_t& nameWords) const;
  bool isDirect(const Command* command) const;

 private:
  struct Entry {
    Command command;
    bool direct = false;
  };
  std::map<std::string, Entry> commands_;
};

}  // namespace script
