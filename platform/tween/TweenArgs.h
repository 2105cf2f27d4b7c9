// What a tween is asked to do: target values, timing, easing, looping, space and completion message.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace tween {

struct TweenArgs {
  // Only the axes given move; the others are left as they are.
  std::optional<float> x{}, y{}, z{};
  float time = 1.0f;  // seconds from start to target
  float delay = 0.0f;
  std::string easeType = "linear";
  std::string loopType = "none";  // "none", "loop" or "pingPong"
  bool isLocal = false;           // targets in the parent's coordinates rather than the world's
  // Operation sent by name when the tween reaches its target; looping tweens never do.
  std::string onComplete{};
  engine::Ref<engine::SceneObject> onCompleteTarget{};  // the tweened object when empty
  bool ignoreTimeScale = false;                         // runs on while the game is paused
};

}  // namespace tween
