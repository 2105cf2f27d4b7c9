// An on-screen button that drives one control while a finger is on it.
#include "platform/touch/TouchButton.h"

#include <nlohmann/json.hpp>

void engine::FieldCodec<touch::Control>::read(touch::Control& v, const nlohmann::json& j, FieldContext& c) {
  std::string name;
  FieldCodec<std::string>::read(name, j, c);
  auto control = touch::controlFromName(name);
  if (!control) c.fail("unknown control '" + name + "'");
  v = *control;
}

namespace touch {

void TouchButton::touchDown() {
  if (down_) return;
  down_ = true;
  addTouchControls(engine()).setHeld(control, true);
}

void TouchButton::touchUp() {
  if (!down_) return;
  down_ = false;
  addTouchControls(engine()).setHeld(control, false);
}

void TouchButton::markAsScopeToggle() {
  touchUp();
  control = Control::Scope;
  TouchControls::setScopeOn(false);
}

void TouchButton::describe(engine::Describe<TouchButton>& d) {
  d.field("control", &TouchButton::control);
}

}  // namespace touch
