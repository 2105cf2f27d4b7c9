// A horizontal slider: a value between a minimum and a maximum, set by code or by dragging it.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/OpBinding.h"
#include "platform/engine/ui/PointerHandler.h"

namespace engine {

class Slider : public Component, public PointerHandler {
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  // Bindings that name no argument get the new value (an int with whole numbers, else a float).
  std::vector<OpBinding> onValueChanged;

  // Keeps the value within the range (rounded with whole numbers); a change runs the bindings.
  void setValue(float v);

  void onPointerDown(const PointerEvent& e) override { dragTo(e); }
  void onDrag(const PointerEvent& e) override { dragTo(e); }

  static void describe(Describe<Slider>& d);

 private:
  void dragTo(const PointerEvent& e);
};

}  // namespace engine
