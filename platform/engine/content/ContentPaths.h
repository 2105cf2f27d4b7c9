// Paths that content files write: always relative, inside the content folder, in their kind's folder.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// "FOLDER/NAME.json" or "FOLDER/SUB/NAME.json" (or another extension), with no empty, "." or ".." part
// and no backslash.
bool isContentPath(const std::string& path, std::string_view folder, std::string_view extension = ".json");
inline bool isTemplatePath(const std::string& path) { return isContentPath(path, "templates"); }
inline bool isScenePath(const std::string& path) { return isContentPath(path, "scenes"); }
inline bool isModelPath(const std::string& path) { return isContentPath(path, "models", ".glb"); }
inline bool isTexturePath(const std::string& path) { return isContentPath(path, "textures", ".png"); }

}  // namespace engine
