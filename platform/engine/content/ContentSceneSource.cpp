// The content folder as the engine's source of scenes.
#include "platform/engine/content/ContentSceneSource.h"

#include "platform/engine/content/ContentError.h"
#include "platform/engine/content/SceneBuilder.h"

namespace engine {

// dir_ is declared before index_ and so is initialised first. The index must be read from dir_, as
// contentDir has been moved from by then.
ContentSceneSource::ContentSceneSource(std::filesystem::path contentDir)
    : dir_(std::move(contentDir)), index_(SceneIndex::read(dir_)) {}

std::unique_ptr<SceneBuild> ContentSceneSource::begin(Engine& engine, const std::string& name) {
  std::string scene = resolve(name);
  // An empty result from resolve means the name is unknown; past this test, the resolved name is
  // the key into index_.files.
  if (scene.empty())
    throw ContentError({(dir_ / "scenes/index.json").string(), {}, {}, {}}, "no scene '" + name + "'");
  return std::make_unique<SceneBuilder>(engine, dir_, scene, index_.files.at(scene));
}

}  // namespace engine
