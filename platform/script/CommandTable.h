// The commands a script may use, by name. A module adds its own (a later `aim OBJ`) to a copy of
// the standard table and hands that to the runner.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Coroutine.h"
#include "platform/script/Args.h"

namespace script {

class ScriptRunner;

// What one line does over the frames it takes: a coroutine that lets frames pass with
// `co_await runner.frames(n)` (or `seconds`) and ends with `co_return`. The runner steps those frames
// itself, one at a time, so a host can draw each and hand control back between them (a browser's
// page runs the game from its animation frames and cannot wait inside one).
class Play {
 public:
  struct promise_type {
    int frames = 0;  // to step before the play goes on
    std::exception_ptr error;
    Play get_return_object() { return Play(Handle::from_promise(*this)); }
    engine::co::suspend_always initial_suspend() noexcept { return {}; }
    engine::co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = engine::co::coroutine_handle<promise_type>;

  Play() = default;
  Play(Play&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Play& operator=(Play&& o) noexcept {
    std::swap(handle_, o.handle_);
    return *this;
  }
  Play(const Play&) = delete;
  Play& operator=(const Play&) = delete;
  ~Play() {
    if (handle_) handle_.destroy();
  }

  bool done() const { return !handle_ || handle_.done(); }
  // Runs up to the next wait: the frames it waits for, 0 once it has ended. What the step threw is
  // thrown here.
  int resume() {
    if (done()) return 0;
    handle_.promise().frames = 0;
    handle_.resume();
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    return handle_.done() ? 0 : handle_.promise().frames;
  }

 private:
  explicit Play(Handle h) : handle_(h) {}
  Handle handle_;
};

// co_await: that many frames pass (none when the runner does not step frames: a replay does).
struct [[nodiscard]] FramesWait {
  int frames;
  bool await_ready() const noexcept { return frames <= 0; }
  void await_suspend(Play::Handle h) const noexcept { h.promise().frames = frames; }
  void await_resume() const noexcept {}
};

// What one line does when its turn comes.
using Step = std::function<Play(ScriptRunner&)>;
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
