// Paths that content files write: always relative, inside the content folder, in their kind's folder.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// "FOLDER/NAME.json" or "FOLDER/SUB/NAME.json", with no empty, "." or ".." part and no backslash.
bool isContentPath(const std::string& path, std::string_view folder);
inline bool isTemplatePath(const std::string& path) { return isContentPath(path, "templates"); }
inline bool isScenePath(const std::string& path) { return isContentPath(path, "scenes"); }

}  // namespace engine
