// The scenario harness: the game's registration, the content's scenes and the script runner.
#include "scenarios/ScenarioHarness.h"

#include <sstream>

#include "game/Registration.h"
#include "platform/engine/content/ContentSceneSource.h"
#include "platform/script/ScriptRunner.h"

namespace scenario {

ScenarioHarness::ScenarioHarness(const std::filesystem::path& content) {
  game::registerAll(engine().registry());
  engine::startContent(engine(), content);
  engine().step(script::ScriptRunner::kFrameTime);  // the first scene loads at the end of this frame
}

int ScenarioHarness::run(const std::string& script) {
  std::ostringstream err;
  int code = script::runScript(engine(), script, err);
  errors_ = err.str();
  return code;
}

}  // namespace scenario
