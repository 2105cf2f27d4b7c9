// Sets an engine up as the game runs it: every type registered, every service added, the content's
// identity read and its scenes ready to load.
#pragma once

#include <filesystem>

#include "platform/engine/Engine.h"

namespace script {
class CommandTable;
}

namespace game {

// Throws (std::runtime_error or ContentError) when the content cannot be read.
void setUpEngine(engine::Engine& engine, const std::filesystem::path& contentDir, const engine::AppInfo& app);
void setUpEngine(engine::Engine& engine, const std::filesystem::path& contentDir);

// The script runner's commands with the game's own added (`aim OBJ`).
const script::CommandTable& scriptCommands();

// Loads the first scene of the build list and runs the frame in which it arrives.
void startFirstScene(engine::Engine& engine);

}  // namespace game
