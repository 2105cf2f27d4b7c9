// Reading and checking the scene index.
#include "platform/engine/content/ContentLimits.h"
#include "platform/engine/content/SceneIndex.h"

#include <algorithm>

#include "platform/engine/content/ContentError.h"
#include "platform/engine/content/ContentPaths.h"
#include "platform/engine/content/JsonFile.h"

namespace engine {

using nlohmann::json;

// Reads the index JSON into three containers and throws a ContentError naming the key at the first
// thing wrong. The order matters: the build list is filled first, the scene files are checked
// against it, and the aliases are checked against the files. A finished index therefore has one
// file for each build name, and no alias that hides a scene. resolve() relies on this and needs no
// checks of its own.
SceneIndex SceneIndex::read(const std::filesystem::path& contentDir) {
  std::string display = (contentDir / "scenes/index.json").string();
  json doc = readContentJson(contentDir / "scenes/index.json", display);
  auto fail = [&](const std::string& key, const std::string& message) {
    throw ContentError({display, {}, {}, key}, message);
  };
  // fail throws, so the code after each check can count on it, as the key loop below counts on an
  // object.
  if (!doc.is_object()) fail({}, "expected a JSON object at the top");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "build" && it.key() != "scenes" && it.key() != "aliases")
      fail({}, "unknown key " + quote(it.key()));

  SceneIndex index;
  // A missing key becomes a null value, which fails the same type check as a value of the wrong
  // kind.
  const json& build = doc.contains("build") ? doc["build"] : json();
  if (!build.is_array() || build.empty()) fail("build", "expected the list of scenes, the first scene first");
  for (const json& name : build) {
    if (!name.is_string()) fail("build", "expected scene names");
    // Only the names before this one are in the list yet, so A, B, A fails at the third entry.
    if (std::find(index.build.begin(), index.build.end(), name) != index.build.end())
      fail("build", quote(name.get<std::string>()) + " is listed twice");
    index.build.push_back(name);
  }
  const json& scenes = doc.contains("scenes") ? doc["scenes"] : json();
  if (!scenes.is_object()) fail("scenes", "expected scene names and their files");
  for (auto it = scenes.begin(); it != scenes.end(); ++it) {
    if (!it->is_string() || !isScenePath(it->get<std::string>()))
      fail("scenes", "the file of " + quote(it.key()) + " must be a path like \"scenes/NAME.json\"");
    if (std::find(index.build.begin(), index.build.end(), it.key()) == index.build.end())
      fail("scenes", quote(it.key()) + " is not in the build list");
    index.files[it.key()] = it->get<std::string>();
  }
  // The loop above refuses files without a build entry and this one refuses build entries without
  // a file, so both hold the same names.
  for (const std::string& name : index.build)
    if (!index.files.count(name)) fail("build", quote(name) + " has no file in \"scenes\"");
  if (doc.contains("aliases")) {
    const json& aliases = doc["aliases"];
    if (!aliases.is_object()) fail("aliases", "expected names and the scenes they stand for");
    for (auto it = aliases.begin(); it != aliases.end(); ++it) {
      if (index.files.count(it.key())) fail("aliases", quote(it.key()) + " is a scene's own name");
      // The target is looked up among the files, not the aliases, so an alias of an alias is
      // refused and resolve() needs a single step.
      if (!it->is_string() || !index.files.count(it->get<std::string>()))
        fail("aliases", quote(it.key()) + " must name a scene of the build list");
      index.aliases[it.key()] = it->get<std::string>();
    }
  }
  return index;
}

std::string SceneIndex::resolve(const std::string& name) const {
  if (files.count(name)) return name;
  auto it = aliases.find(name);
  return it == aliases.end() ? std::string() : it->second;
}

}  // namespace engine
