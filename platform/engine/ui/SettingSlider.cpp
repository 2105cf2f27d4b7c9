// Showing and storing a setting through its slider.
#include "platform/engine/ui/SettingSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace engine {

void SettingSlider::describe(Describe<SettingSlider>& d) {
  d.field("key", &SettingSlider::key)
      .field("defaultValue", &SettingSlider::defaultValue)
      .field("slider", &SettingSlider::slider)
      .field("label", &SettingSlider::label)
      .field("prefix", &SettingSlider::prefix)
      .field("suffix", &SettingSlider::suffix)
      .op("Store", &SettingSlider::Store);
}

void SettingSlider::onStart() {
  if (!slider) slider = get<Slider>();
  if (key.empty()) return;
  int stored = engine().settings().getInt(key, defaultValue);
  // Moving the slider to the stored value stores it again, which is harmless; a stored value out of
  // the slider's range is kept in the store and shown at the end it passes.
  if (slider) slider->value = std::clamp(static_cast<float>(stored), slider->minValue, slider->maxValue);
  show(stored);
}

void SettingSlider::Store(int value) {
  if (key.empty()) return;
  engine().settings().setInt(key, value);
  show(value);
}

void SettingSlider::show(int value) {
  if (Text* t = label.get()) t->text = prefix + std::to_string(value) + suffix;
}

}  // namespace engine
