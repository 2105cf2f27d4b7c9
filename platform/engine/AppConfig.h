// The application's identity and links, read from the content's app.json, and where the content lives.
#pragma once

#include <filesystem>

#include "platform/engine/Services.h"

namespace engine {

// Reads the identifier, product name, store scheme and named links; throws std::runtime_error with the
// file's name when it is missing or malformed.
AppInfo loadAppInfo(const std::filesystem::path& file);

// `content/` beside the executable when it is there (an installed game), else the source tree's.
std::filesystem::path defaultContentDir();

}  // namespace engine
