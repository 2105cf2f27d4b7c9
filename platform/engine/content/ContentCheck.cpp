// Checking a whole content folder.
#include "platform/engine/content/ContentCheck.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/engine/AppConfig.h"
#include "platform/engine/audio/AudioLibrary.h"
#include "platform/engine/content/ContentLimits.h"
#include "platform/engine/content/SceneBuilder.h"
#include "platform/engine/content/SceneIndex.h"
#include "platform/engine/render/ArtLibrary.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Image.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// What is wrong with a name a field holds, looked up as the game will look it up; empty when it is
// found, or when its reference is empty (the loader has said why).
std::string nameError(const Registry& registry, const AudioLibrary* sounds, const HeldName& n) {
  auto has = [&](const Component& c) {
    const TypeInfo* type = registry.typeOf(c);
    return type && type->op(n.name);
  };
  switch (n.kind) {
    case FieldKind::AudioClip:
      return sounds && !sounds->has(n.name) ? "no sound " + quote(n.name) + " in sounds.json" : "";
    case FieldKind::ComponentRef:
      if (auto* c = dynamic_cast<const Component*>(n.on); c && !has(*c))
        return quote(c->typeName()).append(" on ").append(quote(c->object().name)).append(" has no operation ").append(quote(n.name));
      return "";
    case FieldKind::ObjectRef:
      if (auto* o = dynamic_cast<const SceneObject*>(n.on);
          o && std::none_of(o->components().begin(), o->components().end(), [&](auto& c) { return has(*c); }))
        return "nothing on " + quote(o->name) + " answers " + quote(n.name);
      return "";
    default:
      return "";
  }
}

// The files of a content folder with that extension, relative to the content folder, sorted.
std::vector<std::string> filesUnder(const fs::path& contentDir, const char* folder, const char* extension) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(contentDir / folder, ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == extension)
      files.push_back(fs::relative(it->path(), contentDir).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<ContentError> checkContent(Engine& engine, const fs::path& contentDir,
                                       std::span<const SceneCheck> sceneChecks) {
  std::vector<ContentError> out;
  std::set<std::string> seen;
  auto add = [&](const std::vector<ContentError>& errors) {
    for (const ContentError& e : errors)
      if (seen.insert(e.what()).second) out.push_back(e);
  };

  // Each file read as the game reads it; a message that names the file already loses that prefix.
  auto fileError = [&](const fs::path& file, const std::runtime_error& e) {
    std::string message = e.what(), prefix = file.string() + ": ";
    if (message.starts_with(prefix)) message.erase(0, prefix.size());
    add({ContentError({file.string(), {}, {}, {}}, message)});
  };
  try {
    loadAppInfo(contentDir / "app.json");
  } catch (const std::runtime_error& e) {
    fileError(contentDir / "app.json", e);
  }

  // Sound names are checked against the library the game plays from; without one they aren't.
  std::optional<AudioLibrary> sounds;
  fs::path soundsFile = contentDir / "sounds.json";
  try {
    sounds = AudioLibrary::load(soundsFile);
  } catch (const std::runtime_error& e) {
    fileError(soundsFile, e);
  }

  // Every model and picture a field names exists and loads as the game will load it, each file once.
  ArtLibrary art(contentDir);
  auto artError = [&](const ContentPlace& place, const Component& c, const FieldInfo& f) -> std::optional<ContentError> {
    try {
      if (auto* r = dynamic_cast<const MeshRenderer*>(&c); r && f.name == "model") art.model(r->model);
      if (auto* i = dynamic_cast<const Image*>(&c); i && f.name == "sprite" && !i->sprite.empty())
        art.texture(ArtLibrary::spritePath(i->sprite));
    } catch (const ContentError& e) {
      return ContentError(place, e.what());
    }
    return std::nullopt;
  };

  auto build = [&](SceneBuilder& b) {
    b.complete();
    add(b.errors());
    std::vector<ContentError> names;
    b.forEachFieldSet([&](const ContentPlace& place, const Component& c, const FieldInfo& f) {
      if (auto error = artError(place, c, f)) names.push_back(*error);
      if (!f.names) return;
      for (const HeldName& n : f.names(c))
        if (std::string error = nameError(engine.registry(), sounds ? &*sounds : nullptr, n); !error.empty())
          names.emplace_back(place, error);
    });
    add(names);
  };

  try {
    SceneIndex index = SceneIndex::read(contentDir);
    for (const std::string& name : index.build) {
      SceneBuilder b(engine, contentDir, name, index.files.at(name), OnContentError::Collect);
      build(b);
      if (!b.errors().empty() || sceneChecks.empty()) continue;
      std::unique_ptr<Scene> scene = b.take();
      for (const SceneCheck& check : sceneChecks) add(check(*scene, (contentDir / index.files.at(name)).string()));
    }
  } catch (const ContentError& e) {
    add({e});
  }

  for (const std::string& file : filesUnder(contentDir, "templates", ".json"))
    build(*SceneBuilder::forTemplates(engine, contentDir, file, OnContentError::Collect));

  // Every model and texture loads, named or not: a file a scene names later must not be the one that
  // stops the game.
  auto load = [&](auto&& read) {
    try {
      read();
    } catch (const ContentError& e) {
      add({e});
    }
  };
  for (const std::string& rel : filesUnder(contentDir, "models", ".glb")) load([&] { art.model(rel); });
  for (const std::string& rel : filesUnder(contentDir, "textures", ".png")) load([&] { art.texture(rel); });
  return out;
}

}  // namespace engine
