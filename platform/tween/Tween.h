// The calls the game makes to move, turn and scale objects over time.
#pragma once

#include "platform/engine/Component.h"
#include "platform/tween/TweenArgs.h"

namespace tween {

void moveTo(engine::SceneObject& object, const TweenArgs& args);
// Targets are Euler angles in degrees, reached from the current angles read in (-180, 180],
// so a target of 360 makes a whole turn.
void rotateTo(engine::SceneObject& object, const TweenArgs& args);
// Always the local scale.
void scaleTo(engine::SceneObject& object, const TweenArgs& args);

void stop(engine::SceneObject& object);
void stopAll(engine::Engine& engine);

}  // namespace tween
