// Position, rotation and scale of a scene object, local and world, with its ordered children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Engine;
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

  // Differs from every value read before a change of this transform or of one of its parents'
  // (physics follows it); read without a walk up the parents.
  std::uint64_t version() const;

 private:
  friend class SceneObject;
  friend class Engine;
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  // A change marks the world placement of this transform and of everything below it out of date,
  // down to the first ones already marked (their own children are marked too), and puts each newly
  // marked one on its engine's list of moved transforms: the physics world reads that list alone.
  void touch();
  static void markStale(Transform& t, Engine& engine);
  // Works the world placement out again from the parent's, bringing the parent up to date first.
  void settle() const;
  std::size_t movedSlot_ = kNotListed;

  SceneObject* owner_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::one();
  std::uint64_t version_ = 0;
  // The world placement as last worked out; a transform whose cache is up to date has parents whose
  // caches are too.
  struct World {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    bool stale = true;
  };
  mutable World world_;
};

}  // namespace engine
