// An arrow or bolt from the object pool: it flies with its rigid body, turns along its flight,
// strikes the first thing its path crosses, sticks there and goes back to the pool later.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"

namespace engine {
class Rigidbody;
}

namespace kit {

class ArrowProjectile : public engine::Component {
 public:
  float damage = 30;         // damage of a strike before the draw's share
  float damageAddBase = 40;  // the most a full draw adds
  float damageAdd = 0;       // what this shot's draw adds (set at launch)
  float velFactor = 1;       // share of a full draw (set at launch); weak shots do not stick
  int poolIndex = 0;
  float visibleDelay = 0;                  // seconds it stays unseen after launch (it starts inside the view)
  float lifetime = 10;                     // seconds before it goes back to the pool
  engine::LayerMask hitMask{0x2003};       // what it strikes: world, breakables, characters
  engine::Ref<engine::SceneObject> model;  // hidden for visibleDelay
  engine::Ref<engine::Rigidbody> body;     // empty: on this object
  engine::Ref<engine::SceneObject> shooter;

  bool flying = false;
  engine::Ref<engine::SceneObject> stuckIn;

  // Starts a flight: clears the last one's state; the launcher then sets the draw values.
  void initialize();

  void onUpdate() override;

  static void describe(engine::Describe<ArrowProjectile>& d);

 private:
  engine::Vec3 lastPosition_;
  double launchedAt_ = 0;
};

}  // namespace kit
