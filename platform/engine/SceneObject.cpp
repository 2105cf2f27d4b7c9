// Scene objects: components, activation down the tree, and the hooks it triggers.
#include "platform/engine/SceneObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string n, bool isTemplate)
    : name(std::move(n)), scene_(&scene), creationIndex_(scene.engine().objectsCreated_++), isTemplate_(isTemplate) {}

SceneObject::~SceneObject() {
  if (transform.movedSlot_ != Transform::kNotListed) engine().forgetMoved(transform);
}

Engine& SceneObject::engine() const { return scene_->engine(); }

static bool runsHooks(const SceneObject& o) {
  return !o.isTemplate() && o.scene().live() && !o.engine().hooksHeld() && !o.destroyQueued();
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Set before registration and activation, since both may ask the component for its object.
  c.object_ = this;
  components_.push_back(std::move(component));
  if (!isTemplate_ && scene_->live()) engine().registerComponent(c);
  if (activeInHierarchy_ && runsHooks(*this)) c.activate();
  return c;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive(parent() ? parent()->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (auto& c : components_) c->refreshRunnable();
  if (runsHooks(*this)) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      if (activeInHierarchy_ != now) break;  // a hook changed the state again
      if (now)
        components_[i]->activate();
      else
        components_[i]->deactivate();
    }
  }
  // The children as they are now (a hook below may add or take some away), copied onto one list
  // that the nested calls share, so a switch allocates nothing once it has grown.
  thread_local std::vector<SceneObject*> below;
  const std::size_t from = below.size(), count = transform.children().size();
  below.insert(below.end(), transform.children().begin(), transform.children().end());
  for (std::size_t i = from; i < from + count; ++i) below[i]->refreshActive(activeInHierarchy_);
  below.resize(from);
}

void SceneObject::awaken() {
  if (!activeInHierarchy_) return;
  for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) components_[i]->activate();
  for (SceneObject* c : std::vector<SceneObject*>(transform.children())) c->awaken();
}

SceneObject* SceneObject::findChild(const std::string& childName) const {
  for (SceneObject* c : transform.children()) {
    if (c->name == childName) return c;
    if (SceneObject* d = c->findChild(childName)) return d;
  }
  return nullptr;
}

void SceneObject::dontDestroyOnLoad() {
  SceneObject* root = this;
  while (root->parent()) root = root->parent();
  root->survivesLoad_ = true;
}

}  // namespace engine
