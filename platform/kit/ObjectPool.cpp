// The object pool.
#include "platform/kit/ObjectPool.h"

#include <string>

namespace kit {

// Hands out a copy of a registered template, trying a resting copy first, then taking back one in
// use if the limit is reached, and otherwise instantiating. Copies rest simply by being inactive,
// so release needs no pool and anything that deactivates a copy frees it.
engine::SceneObject* ObjectPool::spawn(int index, engine::Vec3 position, engine::Quat rotation) {
  auto i = static_cast<std::size_t>(index);
  engine::SceneObject* original = index >= 0 && i < registrations.size() ? registrations[i].get() : nullptr;
  if (!original) {
    if (warned_.size() <= i && index >= 0) warned_.resize(i + 1);
    if (index < 0 || !warned_[i]) {
      engine().log().info("ObjectPool: nothing registered at index " + std::to_string(index));
      if (index >= 0) warned_[i] = true;
    }
    return nullptr;
  }
  if (copies_.size() <= i) copies_.resize(i + 1);
  Copies& c = copies_[i];
  // Destroyed copies must go first: they would count towards the limit, and the loop below
  // dereferences each entry.
  std::erase_if(c.live, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
  engine::SceneObject* copy = nullptr;
  for (auto& r : c.live)
    if (!r->activeSelf()) {
      copy = r.get();
      break;
    }
  if (!copy && static_cast<int>(c.live.size()) >= maxPerRegistration && !c.live.empty()) {
    copy = c.live[c.next % c.live.size()].get();
    // Steps round the list: with three copies and next at 2, the third is taken and next returns
    // to 0.
    c.next = (c.next + 1) % c.live.size();
    release(*copy);
  }
  if (!copy) {
    copy = &engine().instantiate(*original, position, rotation);
    c.live.emplace_back(copy);
    return copy;
  }
  // Unparented before placing, so the position holds in the world.
  copy->transform.setParent(nullptr, false);
  copy->transform.setPosition(position);
  copy->transform.setRotation(rotation);
  copy->setActive(true);
  return copy;
}

void ObjectPool::release(engine::SceneObject& copy) {
  copy.setActive(false);
  copy.transform.setParent(nullptr, true);
}

void ObjectPool::describe(engine::Describe<ObjectPool>& d) {
  d.field("registrations", &ObjectPool::registrations)
      .field("maxPerRegistration", &ObjectPool::maxPerRegistration);
}

}  // namespace kit
