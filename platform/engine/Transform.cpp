// Local and world placement of scene objects, and the parent-child links between them.
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace engine {

// Setters write only local values and mark the cached world placement of the object and its
// descendants stale; the next world read recomputes it in settle. World setters convert through
// the parent into local values, so the local placement stays the single source and the cache can
// be rebuilt from it at any time.
void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  touch();
}
// Normalized on every write, so repeated products from rotate do not drift away from unit length.
void Transform::setLocalRotation(Quat q) {
  localRotation_ = q.normalized();
  touch();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  touch();
}

void Transform::settle() const {
  if (!world_.stale) return;
  if (!parent_) {
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  } else {
    const Transform& p = parent_->transform;
    // The parent settles first, up to the nearest fresh ancestor. With an unrotated parent at x 10
    // and scale 2, local x 1 gives world x 12.
    p.settle();
    world_.position = p.world_.position + p.world_.rotation * engine::scale(p.world_.scale, localPosition_);
    world_.rotation = p.world_.rotation * localRotation_;
    world_.scale = engine::scale(p.world_.scale, localScale_);
  }
  world_.stale = false;
}

Vec3 Transform::position() const {
  settle();
  return world_.position;
}

Quat Transform::rotation() const {
  settle();
  return world_.rotation;
}

Vec3 Transform::lossyScale() const {
  settle();
  return world_.scale;
}

void Transform::setPosition(Vec3 p) {
  setLocalPosition(parent_ ? parent_->transform.inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
  setLocalRotation(parent_ ? parent_->transform.rotation().inverse() * q : q);
}

Vec3 Transform::transformPoint(Vec3 local) const {
  return position() + rotation() * engine::scale(lossyScale(), local);
}

// Undoes transformPoint in reverse order: translation, rotation, scale. An axis scaled to 0 cannot
// be inverted and gives 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 v = rotation().inverse() * (world - position());
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void Transform::translate(Vec3 delta, bool worldSpace) {
  // A local delta is turned but not scaled, so its length is in world units.
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 eulerDegrees, bool worldSpace) {
  Quat r = Quat::euler(eulerDegrees);
  if (worldSpace)
    setRotation(r * rotation());
  else
    setLocalRotation(localRotation_ * r);
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 dir = worldTarget - position();
  // Within a millionth of a unit there is no usable direction, so the rotation stays.
  if (dir.lengthSquared() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, up));
}

void Transform::setParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->transform.parent_)
    if (p == owner_) return;  // never under its own child
  // Read before the links change, while the world values still come from the old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& siblings = parent_->transform.children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->transform.children_.push_back(owner_);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = parent_ ? parent_->transform.lossyScale() : Vec3::one();
    // World scale 6 under a parent scale of 2 becomes local 3; under 0 the world value is kept as
    // the local one.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
  }
  // Needed when the local values are kept, since the new parent alone changes the world placement.
  touch();
  // A fresh object placed under its parent changes nobody's ancestry; one with parts does.
  if (!children_.empty() || !owner_->components().empty()) owner_->engine().noteReparented();
  // Last, because it can run hooks, which then see the finished links and placement.
  owner_->refreshActive(parent_ ? parent_->activeInHierarchy() : true);
}

void Transform::markStale(Transform& t, Engine& engine) {
  // A stale transform has only stale descendants, because settling a child settles its parents
  // first; the walk can stop here.
  if (t.world_.stale) return;
  t.world_.stale = true;
  ++t.version_;
  if (t.movedSlot_ == Transform::kNotListed) engine.noteMoved(t);
  for (SceneObject* child : t.children_) markStale(child->transform, engine);
}

void Transform::touch() {
  Engine& engine = owner_->engine();
  if (movedSlot_ == kNotListed) engine.noteMoved(*this);
  // Already out of date: so is everything below it, and its version has risen since it was read.
  markStale(*this, engine);
}

std::uint64_t Transform::version() const {
  // Clears the stale mark, so the next change raises the version again instead of stopping early
  // in markStale.
  settle();
  return version_;
}

}  // namespace engine
