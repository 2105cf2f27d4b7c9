// The log: lines kept in memory (the latest few thousand) for tests and the script runner, and handed
// to sinks (the log file, the terminal). Control characters are escaped, so no text can forge a line.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/History.h"

namespace engine {

class Log {
 public:
  static constexpr std::size_t kKeep = 4096;
  static constexpr std::size_t kMaxLineBytes = 8192;  // a longer line is cut, marked with "…"

  // `notice` lines are what a player running the game from a terminal is shown (scene changes and
  // outcomes); every other line is detail, for the log file and --verbose.
  using Sink = std::function<void(const std::string& line, bool notice)>;

  explicit Log(std::vector<Sink> sinks = {}) : sinks_(std::move(sinks)) {}

  void info(const std::string& line) { write(line, false); }
  void notice(const std::string& line) { write(line, true); }

  const std::deque<std::string>& lines() const { return history_.entries(); }
  bool contains(const std::string& text) const { return history_.contains(text); }
  History& history() { return history_; }
  void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }

 private:
  void write(const std::string& line, bool notice);

  History history_{kKeep};
  std::vector<Sink> sinks_;
};

// The text with control characters written as escapes ("\n", "\x01"); everything else as it is.
std::string escapeControls(const std::string& text);

}  // namespace engine
