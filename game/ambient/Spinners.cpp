// Models that keep turning: per-second spins scale with the frame time, per-frame steps do not.
#include "game/ambient/Spinners.h"

#include "platform/engine/Engine.h"

namespace game {

void Rotator::onUpdate() {
  // The field `time` hides the inherited `time()`, so the clock has to be reached through
  // `Component::`.
  time += Component::time().deltaTime;
  float y = transform().eulerAngles().y;
  // Only the place on the curve follows the frame time. The step itself is added once a frame: a
  // curve value of 1 with speed 2 turns 2 degrees per frame at any frame rate.
  transform().setEulerAngles({0, y + curve.evaluate(time) * speed, 0});
}

void Rotator::describe(engine::Describe<Rotator>& d) {
  d.field("curve", &Rotator::curve).field("speed", &Rotator::speed).field("time", &Rotator::time);
}

void FanRotation::onUpdate() {
  float dt = time().deltaTime;
  // A gun ignores SpinSpeed: a 0.02 s frame turns it 2 degrees, a fan at the default 1000 turns 20
  // about z.
  if (isgun)
    transform().rotate({0, 100 * dt, 0});
  else
    transform().rotate({0, 0, SpinSpeed * dt});
}

void FanRotation::describe(engine::Describe<FanRotation>& d) {
  d.field("SpinSpeed", &FanRotation::SpinSpeed).field("isgun", &FanRotation::isgun);
}

void GunsRotation::onUpdate() { transform().rotate({0, SpinSpeed * time().deltaTime, 0}); }

void GunsRotation::describe(engine::Describe<GunsRotation>& d) {
  d.field("SpinSpeed", &GunsRotation::SpinSpeed);
}

void gunRotation::onUpdate() { transform().rotate({-1.4f, SpinSpeed * time().deltaTime, -8.11f}); }

void gunRotation::describe(engine::Describe<gunRotation>& d) {
  d.field("SpinSpeed", &gunRotation::SpinSpeed);
}

// This sets the engine's shared clock, not one of this object's own, and nothing here puts the
// earlier scale back.
void cameraRotator::onCreate() { engine().time().timeScale = 1; }

void cameraRotator::onUpdate() { transform().rotate({0, speed * time().deltaTime, 0}); }

void cameraRotator::describe(engine::Describe<cameraRotator>& d) { d.field("speed", &cameraRotator::speed); }

// At the default -5 a full turn takes 72 frames.
void loadingCircle::onUpdate() { transform().rotate({0, 0, rotateSpeed}); }

void loadingCircle::describe(engine::Describe<loadingCircle>& d) {
  d.field("rotateSpeed", &loadingCircle::rotateSpeed);
}

void rotateWheels::onUpdate() {
  if (race) transform().rotate({rotateSpeed * time().deltaTime, 0, 0});
}

void rotateWheels::describe(engine::Describe<rotateWheels>& d) {
  d.field("rotateSpeed", &rotateWheels::rotateSpeed).field("race", &rotateWheels::race);
}

}  // namespace game
