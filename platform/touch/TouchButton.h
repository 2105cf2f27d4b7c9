// An on-screen button that drives one control while a finger is on it (or, latched, from one tap
// to the next); the presenter finds it under a touch through the object's rect and calls
// touchDown / touchUp.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/touch/TouchControls.h"

// Scene files name the control ("fire", "scope", …); an unknown name fails the load.
template <>
struct engine::FieldCodec<touch::Control> {
  static constexpr FieldKind kind = FieldKind::String;
  static void read(touch::Control& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const touch::Control& v) { return std::string(touch::controlName(v)); }
};

namespace touch {

class TouchButton : public engine::Component {
 public:
  Control control = Control::Fire;
  bool latch = false;      // a tap holds the control until the next tap lets it go
  bool dragLooks = false;  // a finger that slides on from the button turns the view as it goes

  void touchDown();
  void touchUp();
  bool isDown() const { return down_; }
  // Makes this the scope toggle of the mission: a tap flips the scope, which starts lowered.
  void markAsScopeToggle();

  // A button hidden under a finger (or latched) lets go, so its control is never left held.
  void onDisable() override;

  static void describe(engine::Describe<TouchButton>& d);

 private:
  void setHeld(bool held);

  bool down_ = false;
  bool latched_ = false;
};

}  // namespace touch
