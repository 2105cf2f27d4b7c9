// The log: plain lines to stderr (when echoing) and kept in memory for tests and the script runner.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Log {
 public:
  explicit Log(bool echo = false) : echo_(echo) {}
  void info(const std::string& line);
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& text) const;

 private:
  std::vector<std::string> lines_;
  bool echo_ = false;
};

}  // namespace engine
