// The scenario harness: the game's own engine set-up on a content folder, and the script runner.
#include "scenarios/ScenarioHarness.h"

#include <sstream>

#include "game/Setup.h"
#include "platform/script/ScriptRunner.h"

namespace scenario {

ScenarioHarness::ScenarioHarness(const std::filesystem::path& content) {
  game::setUpEngine(engine(), content);
  game::startFirstScene(engine());
}

int ScenarioHarness::run(const std::string& script) {
  std::ostringstream err;
  int code = script::runScript(engine(), script, err);
  errors_ = err.str();
  return code;
}

}  // namespace scenario
