// Easing curves of tweens, chosen by name.
#pragma once

#include <optional>
#include <string_view>

namespace tween {

enum class Ease {
  Linear,
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseInCubic,
  EaseOutCubic,
  EaseInOutCubic
};

// "linear", "easeInOutSine", "easeOutQuad", …; empty for a name it does not know.
std::optional<Ease> easeFromName(std::string_view name);

// Eased progress for t in [0, 1]; 0 and 1 map to themselves.
float evaluate(Ease ease, float t);

}  // namespace tween
