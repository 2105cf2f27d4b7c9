// A scene's objects and templates.
#include "platform/engine/Scene.h"

namespace engine {

// Creates placed objects and templates in the same way but in two separate lists that own them,
// and searches those lists for roots and named templates.
Scene::~Scene() = default;

SceneObject& Scene::createObject(const std::string& name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, name, false));
  // Stays valid when the list grows, since the vector then moves only the pointers.
  SceneObject& o = *objects_.back();
  if (parent) o.transform.setParent(parent, false);
  return o;
}

SceneObject& Scene::createTemplate(const std::string& name, SceneObject* parent) {
  templates_.push_back(std::make_unique<SceneObject>(*this, name, true));
  SceneObject& o = *templates_.back();
  if (parent) o.transform.setParent(parent, false);
  return o;
}

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->parent()) out.push_back(o.get());
  return out;
}

// Templates nested under another are passed over, and among equal names the one created first
// wins.
SceneObject* Scene::templateNamed(const std::string& name) const {
  for (auto& o : templates_)
    if (!o->parent() && o->name == name) return o.get();
  return nullptr;
}

}  // namespace engine
