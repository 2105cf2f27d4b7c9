// Every error of a content folder at once: its index, each scene of the build list, each template file.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/content/ContentError.h"

namespace engine {

// Builds everything with the engine's registry and throws the result away. An error that several
// scenes meet (a broken shared template) is listed once.
std::vector<ContentError> checkContent(Engine& engine, const std::filesystem::path& contentDir);

}  // namespace engine
