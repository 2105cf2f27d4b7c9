// A scene object: name, tag, layer, active flag, transform and an ordered list of components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;
namespace detail {
struct BodyEntry;
struct ColliderEntry;
}  // namespace detail

class SceneObject : public Trackable {
 public:
  SceneObject(Scene& scene, std::string name, bool isTemplate);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0 to 31
  // Built with a reference to this object, which is one reason the object can't be copied.
  Transform transform{*this};

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Shows or hides the object; enable and disable hooks run down the tree.
  void setActive(bool active);
  bool compareTag(const std::string& t) const { return tag == t; }

  template <class T, class... Args>
  T& add(Args&&... args) {
    // The component stays at its heap address when ownership moves into the list, so the reference
    // taken before the move is still good to return.
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    addComponent(std::move(c));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* get() const {
    // dynamic_cast also matches derived classes, so T may be a base or an interface. With several
    // matches, the one added first is returned.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its parents.
  template <class T>
  T* getInParent() const {
    for (const SceneObject* o = this; o; o = o->transform.parent())
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  // This object first, then its children depth-first; inactive children only when asked.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    // Tests the state in the hierarchy, so an object that is on but sits under a hidden parent
    // gives null. Templates are exempt from this test, though the loop below still skips their
    // children that are switched off.
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = get<T>()) return t;
    for (SceneObject* c : transform.children()) {
      if (!includeInactive && !c->activeSelf()) continue;
      if (T* t = c->getInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    // Looks at the object's own flag only, so a start object that is on is searched even under a
    // hidden parent. Results are appended, and what out already holds is kept.
    if (!includeInactive && !activeSelf_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (SceneObject* c : transform.children()) c->getAllInChildren<T>(out, includeInactive);
  }

  SceneObject* child(std::size_t index) const { return transform.child(index); }
  SceneObject* parent() const { return transform.parent(); }
  // Depth-first search of the children by name, inactive ones included.
  SceneObject* findChild(const std::string& childName) const;

  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  bool isTemplate() const { return isTemplate_; }
  // Kept when another scene loads.
  void dontDestroyOnLoad();
  bool survivesLoad() const { return survivesLoad_; }
  bool destroyQueued() const { return destroyQueued_; }
  // How many objects the engine made before this one: the same in every run of the same inputs, so
  // the state hash names a reference's target by it.
  std::uint64_t creationIndex() const { return creationIndex_; }

 private:
  friend class Engine;
  friend class PhysicsWorld;
  friend class Scene;
  friend class Transform;
  void refreshActive(bool parentActive);
  void awaken();

  Scene* scene_;
  std::uint64_t creationIndex_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_;
  bool survivesLoad_ = false;
  bool destroyQueued_ = false;
  // The first of the object's colliders in the physics world, each holding the next: what a move
  // of the object reaches there.
  detail::ColliderEntry* physicsColliders_ = nullptr;
  detail::BodyEntry* physicsBody_ = nullptr;  // its rigid body in the world
};

template <class T>
T* Component::get() const {
  return object_->get<T>();
}
template <class T>
T* Component::getInParent() const {
  return object_->getInParent<T>();
}
template <class T>
T* Component::getInChildren(bool includeInactive) const {
  return object_->getInChildren<T>(includeInactive);
}

}  // namespace engine
