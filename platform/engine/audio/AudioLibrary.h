// The game's sounds by name: recipes read from content/sounds.json, turned into samples on first use.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/audio/SoundRecipe.h"

namespace engine {

class AudioLibrary {
 public:
  // Throws std::runtime_error naming the file, and the sound and field when one is wrong.
  static AudioLibrary load(const std::filesystem::path& file);
  // { "sounds": [ recipe, ... ] }; `origin` names the document in errors.
  static AudioLibrary parse(const nlohmann::json& doc, const std::string& origin);

  // A clip made elsewhere (a test's, one built at run time); it replaces a sound of the same name.
  void add(AudioClip clip);
  // Empty when no sound has that name.
  std::shared_ptr<const AudioClip> clip(const std::string& name);
  bool has(const std::string& name) const { return entries_.contains(name); }
  std::vector<std::string> names() const;

 private:
  struct Entry {
    std::optional<SoundRecipe> recipe;      // none for a clip added ready-made
    std::shared_ptr<const AudioClip> clip;  // made from the recipe when first asked for
  };
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine
