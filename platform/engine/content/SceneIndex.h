// The content's scene index: the build list, the file of each scene, and the aliases the game loads.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct SceneIndex {
  std::vector<std::string> build;              // the first is the first scene
  std::map<std::string, std::string> files;    // scene name to its file, relative to the content folder
  std::map<std::string, std::string> aliases;  // another name of a scene

  // Reads scenes/index.json of the content folder; throws ContentError.
  static SceneIndex read(const std::filesystem::path& contentDir);
  // The scene's name for a name or an alias; empty when the index doesn't know it.
  std::string resolve(const std::string& name) const;
};

}  // namespace engine
