// Sets an engine up as the game runs it: every type registered, every service added, the content's
// identity read and its scenes ready to load.
#pragma once

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"

namespace script {
class CommandTable;
}

namespace game {

// Throws (std::runtime_error or ContentError) when the content cannot be read.
void setUpEngine(engine::Engine& engine, const std::filesystem::path& contentDir, const engine::AppInfo& app);
void setUpEngine(engine::Engine& engine, const std::filesystem::path& contentDir);

// The layers whose solids make the ground characters walk on: not the player's (8) nor the
// characters' own (13, hit boxes and the companion).
inline engine::LayerMask navigationSolidLayers() { return {~(1u << 8 | 1u << 13)}; }

// The script runner's commands with the game's own added (`aim OBJ`).
const script::CommandTable& scriptCommands();

// Loads the first scene of the build list and runs the frame in which it arrives.
void startFirstScene(engine::Engine& engine);

}  // namespace game
