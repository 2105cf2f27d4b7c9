// Copies of templates kept for reuse (projectiles, shells, bullet marks): a registration index
// names the template; spawning wakes a resting copy, makes a new one while under the limit, and
// past it takes back the oldest.
#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"

namespace kit {

class ObjectPool : public engine::Component {
 public:
  std::vector<engine::TemplateRef> registrations;  // by index; an empty entry spawns nothing
  int maxPerRegistration = 32;

  // The pool of the running scene, or null.
  static ObjectPool* of(const engine::Engine& engine) { return engine.findFirst<ObjectPool>(); }

  // A copy of registration `index` at the place, shown; null (logged once) for an unknown index.
  engine::SceneObject* spawn(int index, engine::Vec3 position, engine::Quat rotation);
  // Puts a copy back to rest.
  static void release(engine::SceneObject& copy);

  static void describe(engine::Describe<ObjectPool>& d);

 private:
  struct Copies {
    std::vector<engine::Ref<engine::SceneObject>> live;
    std::size_t next = 0;  // the oldest, taken back when the limit is reached
  };
  std::vector<Copies> copies_;
  std::vector<bool> warned_;
};

}  // namespace kit
