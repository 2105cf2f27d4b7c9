// Ejected shells.
#include "platform/kit/ShellEjector.h"

#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/PlayerController.h"

namespace kit {

// Gives a thrown shell a random spin and hands it back to the object pool when its time is up; a
// shell without a body skips the spin but is still returned.
void ShellEjector::initialize(float rotateUp, float rotateSide, float duration) {
  if (!rb) rb = get<engine::Rigidbody>();
  if (rb) {
    engine::Random& r = engine().random();
    engine::Vec3 spin{rotateUp * r.range(0.5f, 1.0f), rotateSide * r.range(-1.0f, 1.0f), 0};
    // Turns become radians, and the shell's own axes are rotated into world space.
    rb->setAngularVelocity(transform().rotation() * (spin * (2 * engine::kPi)));
  }
  // A reused shell may still have an earlier timer running, which would release it too soon.
  stopRoutine("Rest");
  startRoutine("Rest", rest(duration));
}

engine::Routine ShellEjector::rest(float duration) {
  co_await engine::seconds(duration);
  ObjectPool::release(object());
}

void ShellEjector::describe(engine::Describe<ShellEjector>& d) {
  d.field("playerObj", &ShellEjector::playerObj)
      .field("dzAiming", &ShellEjector::dzAiming)
      .field("playerRigidbody", &ShellEjector::playerRigidbody)
      .field("weapon", &ShellEjector::weapon)
      .field("rb", &ShellEjector::rb)
      .field("playerController", &ShellEjector::playerController)
      .field("gunObj", &ShellEjector::gunObj)
      .field("poolIndex", &ShellEjector::poolIndex);
}

}  // namespace kit
