// Checking a whole content folder.
#include "platform/engine/content/ContentCheck.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/engine/audio/AudioLibrary.h"
#include "platform/engine/content/SceneBuilder.h"
#include "platform/engine/content/SceneIndex.h"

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
      return sounds && !sounds->has(n.name) ? "no sound '" + n.name + "' in sounds.json" : "";
    case FieldKind::ComponentRef:
      if (auto* c = dynamic_cast<const Component*>(n.on); c && !has(*c))
        return std::string("'")
            .append(c->typeName())
            .append("' on '")
            .append(c->object().name)
            .append("' has no operation '")
            .append(n.name)
            .append("'");
      return "";
    case FieldKind::ObjectRef:
      if (auto* o = dynamic_cast<const SceneObject*>(n.on);
          o && std::none_of(o->components().begin(), o->components().end(), [&](auto& c) { return has(*c); }))
        return "nothing on '" + o->name + "' answers '" + n.name + "'";
      return "";
    default:
      return "";
  }
}

}  // namespace

std::vector<ContentError> checkContent(Engine& engine, const fs::path& contentDir) {
  std::vector<ContentError> out;
  std::set<std::string> seen;
  auto add = [&](const std::vector<ContentError>& errors) {
    for (const ContentError& e : errors)
      if (seen.insert(e.what()).second) out.push_back(e);
  };

  // Sound names are checked against the library the game plays from; without one they aren't.
  std::optional<AudioLibrary> sounds;
  fs::path soundsFile = contentDir / "sounds.json";
  try {
    sounds = AudioLibrary::load(soundsFile);
  } catch (const std::runtime_error& e) {
    std::string message = e.what(), prefix = soundsFile.string() + ": ";
    if (message.starts_with(prefix)) message.erase(0, prefix.size());
    add({ContentError({soundsFile.string(), {}, {}, {}}, message)});
  }

  auto build = [&](SceneBuilder& b) {
    b.complete();
    add(b.errors());
    std::vector<ContentError> names;
    b.forEachFieldSet([&](const ContentPlace& place, const Component& c, const FieldInfo& f) {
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
    }
  } catch (const ContentError& e) {
    add({e});
  }

  std::vector<std::string> templates;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(contentDir / "templates", ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      templates.push_back(fs::relative(it->path(), contentDir).generic_string());
  std::sort(templates.begin(), templates.end());
  for (const std::string& file : templates)
    build(*SceneBuilder::forTemplates(engine, contentDir, file, OnContentError::Collect));
  return out;
}

}  // namespace engine
