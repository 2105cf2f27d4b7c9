// A slider that shows and changes one stored whole-number setting: it starts at the stored value
// (or its default), stores each value it is moved to, and writes it on a label.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {

class Slider;
class Text;

class SettingSlider : public Component {
 public:
  std::string key;        // the stored setting
  int defaultValue = 0;   // shown while nothing is stored
  Ref<Slider> slider;     // empty: the slider on this object
  Ref<Text> label;        // shows `prefix` and the value; optional
  std::string prefix;
  std::string suffix;

  // A slider binding (no argument) calls this with the new value.
  void Store(int value);

  void onStart() override;

  static void describe(Describe<SettingSlider>& d);

 private:
  void show(int value);
};

}  // namespace engine
