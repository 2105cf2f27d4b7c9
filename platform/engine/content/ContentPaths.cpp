// Checks the paths content files write, so that none leaves the content folder.
#include "platform/engine/content/ContentPaths.h"

namespace engine {

bool isContentPath(const std::string& path, std::string_view folder, std::string_view extension) {
  if (!path.starts_with(folder) || path.size() <= folder.size() || path[folder.size()] != '/') return false;
  if (!path.ends_with(extension) || path.find_first_of(std::string_view("\\\0", 2)) != std::string::npos)
    return false;
  for (std::size_t start = 0; start <= path.size();) {
    auto end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view part(path.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace engine
