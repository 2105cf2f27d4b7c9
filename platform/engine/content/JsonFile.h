// Reading content JSON with the limits a hostile file can't get past: size, nesting, and errors with
// line and column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

constexpr std::uintmax_t kMaxContentFileBytes = 8u << 20;
// Deep enough for objects nested to their own limit with their components and field values.
constexpr std::size_t kMaxJsonDepth = 160;

// `display` names the file in errors. Throws ContentError.
nlohmann::json parseContentJson(const std::string& text, const std::string& display);
nlohmann::json readContentJson(const std::filesystem::path& path, const std::string& display);

}  // namespace engine
