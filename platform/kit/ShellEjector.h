// A spent shell thrown from a weapon: it spins as it flies, then goes back to the object pool.
#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Rigidbody;
}

namespace kit {

class CarriedWeapon;
class PlayerController;

class ShellEjector : public engine::Component {
 public:
  // Set by the weapon that threw it.
  engine::Ref<engine::SceneObject> playerObj;
  bool dzAiming = false;
  engine::Ref<engine::Rigidbody> playerRigidbody;
  engine::Ref<CarriedWeapon> weapon;
  engine::Ref<engine::Rigidbody> rb;  // its own body
  engine::Ref<PlayerController> playerController;
  engine::Ref<engine::SceneObject> gunObj;
  int poolIndex = 0;

  // Spins the shell (turns a second about its side and up axes, times a random share) and
  // returns it to the pool after `duration` seconds.
  void initialize(float rotateUp, float rotateSide, float duration);

  static void describe(engine::Describe<ShellEjector>& d);

 private:
  engine::Routine rest(float duration);
};

}  // namespace kit
