// The scenario harness: the game's own engine set-up on a content folder, and the script runner.
#include "scenarios/ScenarioHarness.h"

#include <sstream>
#include <stdexcept>

#include "game/Setup.h"
#include "platform/script/ScriptRunner.h"

namespace scenario {

ScenarioHarness::ScenarioHarness(const std::filesystem::path& content) {
  game::setUpEngine(engine(), content);
  game::startFirstScene(engine());
  // A scenario on a scene that never came says why at once, not at its first check.
  const std::string& first = engine().sceneSource()->firstScene();
  if (engine().scene().name() != first) {
    const auto& log = engine().log().lines();
    throw std::runtime_error("the first scene \"" + first + "\" did not load" +
                             (log.empty() ? "" : ": " + log.back()));
  }
}

int ScenarioHarness::run(const std::string& script) {
  std::ostringstream err;
  script::ScriptSetup setup;
  setup.commands = &game::scriptCommands();
  int code = script::runScript(engine(), script, err, setup);
  errors_ = err.str();
  return code;
}

}  // namespace scenario
