// Position, rotation and scale of a scene object, local and world, with its ordered children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  void translate(Vec3 delta, bool worldSpace = false);
  void rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

  SceneObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  // Empty past the end of the list.
  SceneObject* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<SceneObject*>& children() const { return children_; }
  void setParent(SceneObject* parent, bool worldPositionStays = true);

  // Rises on every change of this transform or of one of its parents' (physics follows it).
  std::uint64_t version() const;

 private:
  friend class SceneObject;
  friend class Engine;
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  // A change also puts the transform on its engine's list of moved transforms (once), which is how
  // the physics world finds what moved without reading every collider.
  void touch();
  std::size_t movedSlot_ = kNotListed;

  SceneObject* owner_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::one();
  std::uint64_t version_ = 0;
};

}  // namespace engine
