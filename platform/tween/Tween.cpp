// The calls the game makes to move, turn and scale objects over time.
#include "platform/tween/Tween.h"

#include "platform/engine/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace tween {

// Thin entry points that find the engine through the object and pass the work to its TweenSystem.
// The three starting calls differ only in the property they name and add the system if it is not
// there yet.
void moveTo(engine::SceneObject& object, const TweenArgs& args) {
  addTweens(object.engine()).start(object, Property::Position, args);
}

void rotateTo(engine::SceneObject& object, const TweenArgs& args) {
  addTweens(object.engine()).start(object, Property::Rotation, args);
}

void scaleTo(engine::SceneObject& object, const TweenArgs& args) {
  addTweens(object.engine()).start(object, Property::Scale, args);
}

void stop(engine::SceneObject& object) {
  // Looks the system up without adding one: with none, nothing is running.
  if (auto* system = object.engine().service<TweenSystem>()) system->stop(object);
}

void stopAll(engine::Engine& engine) {
  if (auto* system = engine.service<TweenSystem>()) system->stopAll();
}

}  // namespace tween
