// An on-screen button that drives one control while a finger is on it.
#include "platform/touch/TouchButton.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Registry.h"

// Turns touches into holds on a control and reads that control by name from scene data. Holds go
// through setHeld to a shared count, so each one taken is given back once.
void engine::FieldCodec<touch::Control>::read(touch::Control& v, const nlohmann::json& j, FieldContext& c) {
  std::string name;
  FieldCodec<std::string>::read(name, j, c);
  auto control = touch::controlFromName(name);
  if (!control) c.fail("unknown control '" + name + "'");
  v = *control;
}

namespace touch {

void TouchButton::setHeld(bool held) { addTouchControls(engine()).buttonHeld(control, held); }

void TouchButton::touchDown() {
  if (down_) return;
  down_ = true;
  if (latch) latched_ = !latched_;
  // Latched, the first tap holds and the second lets go; lifting the finger changes nothing.
  setHeld(!latch || latched_);
}

void TouchButton::touchUp() {
  if (!down_) return;
  down_ = false;
  if (!latch) setHeld(false);
}

void TouchButton::onDisable() {
  touchUp();
  if (!latched_) return;
  latched_ = false;
  setHeld(false);
}

void TouchButton::markAsScopeToggle() {
  // Lets go while control still names the old one; after the switch the release would count
  // against Scope.
  onDisable();
  latch = false;
  control = Control::Scope;
  TouchControls::setScopeOn(false);
}

void TouchButton::describe(engine::Describe<TouchButton>& d) {
  d.field("control", &TouchButton::control)
      .field("latch", &TouchButton::latch)
      .field("dragLooks", &TouchButton::dragLooks);
}

}  // namespace touch
