// Checking a whole content folder.
#include "platform/engine/content/ContentCheck.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/engine/content/SceneBuilder.h"
#include "platform/engine/content/SceneIndex.h"

namespace engine {

namespace fs = std::filesystem;

std::vector<ContentError> checkContent(Engine& engine, const fs::path& contentDir) {
  std::vector<ContentError> out;
  std::set<std::string> seen;
  auto add = [&](const std::vector<ContentError>& errors) {
    for (const ContentError& e : errors)
      if (seen.insert(e.what()).second) out.push_back(e);
  };
  auto build = [&](SceneBuilder& b) {
    b.complete();
    add(b.errors());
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
