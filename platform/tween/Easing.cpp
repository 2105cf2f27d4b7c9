// Easing curves of tweens, chosen by name.
#include "platform/tween/Easing.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/engine/Math.h"

namespace tween {

namespace {

// Finds a curve by its exact, case-sensitive name and computes its value at a given progress.
// Nothing clamps t, so callers must keep it in range. Each name is paired with its value here, so
// the order of rows is free.
constexpr std::array<std::pair<std::string_view, Ease>, 10> kNames = {{
    {"linear", Ease::Linear},
    {"easeInQuad", Ease::EaseInQuad},
    {"easeOutQuad", Ease::EaseOutQuad},
    {"easeInOutQuad", Ease::EaseInOutQuad},
    {"easeInSine", Ease::EaseInSine},
    {"easeOutSine", Ease::EaseOutSine},
    {"easeInOutSine", Ease::EaseInOutSine},
    {"easeInCubic", Ease::EaseInCubic},
    {"easeOutCubic", Ease::EaseOutCubic},
    {"easeInOutCubic", Ease::EaseInOutCubic},
}};

float cube(float v) { return v * v * v; }

}  // namespace

std::optional<Ease> easeFromName(std::string_view name) {
  for (const auto& [n, ease] : kNames)
    if (n == name) return ease;
  return std::nullopt;
}

float evaluate(Ease ease, float t) {
  using engine::kPi;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::EaseInQuad:
      return t * t;
    case Ease::EaseOutQuad:
      return t * (2.0f - t);
    case Ease::EaseInOutQuad:
      // The halves meet at t = 0.5, where both give 0.5; at 0.75 the second gives 1 - 2 * 0.0625 =
      // 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::EaseInSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::EaseOutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::EaseInOutSine:
      return 0.5f * (1.0f - std::cos(t * kPi));
    case Ease::EaseInCubic:
      return cube(t);
    case Ease::EaseOutCubic:
      return 1.0f - cube(1.0f - t);
    case Ease::EaseInOutCubic:
      // The factor 4 joins the halves: 4 * 0.125 = 0.5 at the midpoint.
      return t < 0.5f ? 4.0f * cube(t) : 1.0f - 4.0f * cube(1.0f - t);
  }
  // Reached only by a value outside the enum, which eases linearly.
  return t;
}

}  // namespace tween
