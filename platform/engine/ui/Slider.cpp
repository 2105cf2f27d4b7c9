// Slider values: kept in range, rounded for whole numbers, followed by the pointer.
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Registry.h"
#include "platform/engine/Saturate.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void Slider::setValue(float v) {
  if (!std::isfinite(v)) return;
  // A range written backwards still holds the value between its ends.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  if (v == value) return;
  value = v;
  runBindings(onValueChanged, *this, wholeNumbers ? OpArg(toInt(v)) : OpArg(v));
}

void Slider::dragTo(const PointerEvent& e) {
  auto* rt = get<RectTransform>();
  if (!interactable || !rt) return;
  ScreenRect r = rt->screenRect();
  if (r.width <= 0) return;
  setValue(lerp(minValue, maxValue, clamp01((e.position.x - r.x) / r.width)));
}

void Slider::describe(Describe<Slider>& d) {
  d.field("value", &Slider::value)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("onValueChanged", &Slider::onValueChanged)
      .op("setValue", &Slider::setValue);
}

}  // namespace engine
