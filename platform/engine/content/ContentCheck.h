// Every error of a content folder at once: its index, each scene of the build list, each template file.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/engine/content/ContentError.h"

namespace engine {

// A look of the game's own at a scene of the build list that built without errors (`file` is the
// path errors name).
using SceneCheck = std::function<std::vector<ContentError>(const Scene& scene, const std::string& file)>;

// Builds everything with the engine's registry, runs the scene checks, and throws the result away.
// An error that several scenes meet (a broken shared template) is listed once.
std::vector<ContentError> checkContent(Engine& engine, const std::filesystem::path& contentDir,
                                       std::span<const SceneCheck> sceneChecks = {});

}  // namespace engine
