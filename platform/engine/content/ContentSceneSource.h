// Scenes by name from a content folder: names resolve through the index only, and scenes build from
// their files a piece per frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/content/SceneIndex.h"

namespace engine {

class ContentSceneSource final : public SceneSource {
 public:
  // Reads the index; throws ContentError when it is missing or malformed.
  explicit ContentSceneSource(std::filesystem::path contentDir);

  std::string resolve(const std::string& name) const override { return index_.resolve(name); }
  std::string firstScene() const override { return index_.build.front(); }
  std::unique_ptr<SceneBuild> begin(Engine& engine, const std::string& name) override;

 private:
  std::filesystem::path dir_;
  SceneIndex index_;
};

}  // namespace engine
