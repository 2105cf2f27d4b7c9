// Whole-game scenarios: an engine set up as the game runs it, on the shipped content, played by scripts.
#pragma once

#include <filesystem>
#include <string>

#include "support/Harness.h"

namespace scenario {

class ScenarioHarness {
 public:
  // The engine set up as the game sets it up, on `content`, with the first scene of its build list
  // running.
  explicit ScenarioHarness(const std::filesystem::path& content = std::filesystem::path(GAME_SOURCE_DIR) /
                                                                  "content");

  // The script runner's exit code: 0 when every check holds, 1 at a failing one, 2 for a bad script.
  // The error line of the last run is in errors().
  int run(const std::string& script);
  const std::string& errors() const { return errors_; }

  engine::Engine& engine() { return h_.engine(); }
  void frames(int n) { h_.frames(n); }

 private:
  harness::Harness h_;
  std::string errors_;
};

}  // namespace scenario
