// Builds a scene from its scene file, a piece per step, with the shared templates it places.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/content/ContentError.h"

namespace engine {

enum class OnContentError {
  Throw,    // the first error ends the build: loading a scene
  Collect,  // every error is kept and the build goes on where it can: checking the content
};

// Builds into a scene that isn't live, so nothing runs and a failed build leaves no trace.
class SceneBuilder final : public SceneBuild {
 public:
  // The scene `sceneName` from `file`, a path relative to the content folder.
  SceneBuilder(Engine& engine, std::filesystem::path contentDir, std::string sceneName, std::string file,
               OnContentError onError = OnContentError::Throw);
  // Every template of a template file, as the templates of a scene of its own.
  static std::unique_ptr<SceneBuilder> forTemplates(Engine& engine, std::filesystem::path contentDir,
                                                    std::string file, OnContentError onError);
  ~SceneBuilder() override;

  // Reads the files on the first step, then builds a share of the objects on each one.
  float step() override;
  bool done() const override;
  std::unique_ptr<Scene> take() override;

  // Steps to the end.
  void complete();
  // What Collect found.
  const std::vector<ContentError>& errors() const;
  // Collect only: each component field the files set and read well, with the place its value was
  // written (an override's place where one replaced the template's value).
  void forEachFieldSet(
      const std::function<void(const ContentPlace&, const Component&, const FieldInfo&)>& visit) const;

  class Impl;  // the workings, in the .cpp

 private:
  struct TemplatesTag {};
  SceneBuilder(TemplatesTag, Engine& engine, std::filesystem::path contentDir, std::string file,
               OnContentError onError);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
