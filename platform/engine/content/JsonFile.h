// Reading content JSON with the limits a hostile file can't get past: size, nesting, and errors with
// line and column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/content/ContentLimits.h"

namespace engine {

// `display` names the file in errors. Throws ContentError. Texts (keys too) longer than `maxText`
// are refused; the stored settings, which hold what the game wrote, read without that limit.
nlohmann::json parseContentJson(const std::string& text, const std::string& display,
                                std::size_t maxText = kMaxTextBytes);
// The whole file, refused past kMaxContentFileBytes. Throws ContentError.
std::string readContentFile(const std::filesystem::path& path, const std::string& display);
nlohmann::json readContentJson(const std::filesystem::path& path, const std::string& display);

}  // namespace engine
