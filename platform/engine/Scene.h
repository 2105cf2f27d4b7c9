// One loaded scene: the objects it places and the templates it can copy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace engine {

class Scene {
 public:
  Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  // True once the scene is the running one; objects of a scene still being built run no hooks.
  bool live() const { return live_; }

  SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr);
  // An object that is not placed but can be copied with Engine::instantiate.
  SceneObject& createTemplate(const std::string& name, SceneObject* parent = nullptr);

  std::vector<SceneObject*> roots() const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  const std::vector<std::unique_ptr<SceneObject>>& templates() const { return templates_; }
  SceneObject* templateNamed(const std::string& name) const;

 private:
  friend class Engine;
  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<SceneObject>> templates_;
  bool live_ = false;
};

}  // namespace engine
