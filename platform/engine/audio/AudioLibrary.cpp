// Loading the sounds file and handing out clips.
#include "platform/engine/audio/AudioLibrary.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/content/JsonFile.h"

namespace engine {

// Builds a table of sounds by name from a JSON document and hands out their samples. Parsing
// checks and stores recipes only; the first request for a clip synthesizes it, and the entry keeps
// the result for later requests. Clips added ready-made share the table but have no recipe.
AudioLibrary AudioLibrary::load(const std::filesystem::path& file) {
  return parse(readContentJson(file, file.string()), file.string());
}

AudioLibrary AudioLibrary::parse(const nlohmann::json& doc, const std::string& origin) {
  AudioLibrary lib;
  try {
    if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_array())
      throw std::runtime_error("expected { \"sounds\": [ ... ] }");
    for (const auto& [key, value] : doc.items())
      if (key != "sounds") throw std::runtime_error(engine::quote(key) + ": unknown key");
    for (const auto& entry : doc["sounds"]) {
      SoundRecipe recipe = SoundRecipe::parse(entry);
      // Copied because the recipe is moved into the entry below, while the duplicate error still
      // needs the name.
      std::string name = recipe.name;
      if (!lib.entries_.emplace(name, Entry{std::move(recipe), nullptr}).second)
        throw std::runtime_error("sound \"" + name + "\" is listed twice");
    }
  } catch (const std::runtime_error& e) {
    // Puts the document's name in front of the message, which by then names the sound and field
    // where known.
    throw std::runtime_error(origin + ": " + e.what());
  }
  return lib;
}

void AudioLibrary::add(AudioClip clip) {
  std::string name = clip.name;
  // Replaces the whole entry, recipe included; holders of the former clip keep it alive through
  // their shared pointer.
  entries_[name] = Entry{std::nullopt, std::make_shared<const AudioClip>(std::move(clip))};
}

std::shared_ptr<const AudioClip> AudioLibrary::clip(const std::string& name) {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  Entry& e = it->second;
  if (!e.clip && e.recipe) e.clip = std::make_shared<const AudioClip>(e.recipe->synthesize());
  return e.clip;
}

std::vector<std::string> AudioLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, entry] : entries_) out.push_back(name);
  // The map has no order of its own, so sorting makes the list repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
