// The player's inputs, from the touch controls' snapshot of this frame.
#include "platform/kit/InputState.h"

#include "platform/engine/Engine.h"
#include "platform/kit/PlayerController.h"
#include "platform/touch/TouchControls.h"

namespace kit {

using touch::Control;

// Copies the touch controls into plain fields once per frame, so other components read one steady
// set of values. Fire and zoom also mix in state from the player controller, which is looked up on
// this object first. Cursor capture is settled last, from the pause and death state.
void InputState::onUpdate() {
  const touch::TouchControls* t = touch::controls(engine());
  // With no touch controls, both helpers answer false, so buttons read as released instead of
  // keeping old values.
  auto held = [t](Control c) { return t && t->held(c); };
  auto pressed = [t](Control c) { return t && t->pressed(c); };
  if (!controller) controller = get<PlayerController>();
  // Last frame's value has to be saved before fireHold is overwritten, or the press below could
  // not be told from a hold.
  bool wasFireHeld = fireHold;
  fireHold = held(Control::Fire) || (controller && controller->autoFireHeld);
  // Auto-fire has no button press of its own, so the change from not held to held makes one. If
  // auto-fire begins while Fire is already held, no second press appears.
  firePress = pressed(Control::Fire) || (fireHold && !wasFireHeld);
  reloadPress = pressed(Control::Reload);
  fireModePress = pressed(Control::FireMode);
  // A raised scope counts as holding zoom even with no control touched, but it does not produce a
  // zoomPress.
  zoomHold = held(Control::Aim) || (scopeAims && held(Control::Scope)) || (controller && controller->scopeRaised);
  zoomPress = pressed(Control::Aim) || (scopeAims && pressed(Control::Scope));
  flashlightPress = pressed(Control::Light);
  meleePress = pressed(Control::Melee);
  grenadeHold = held(Control::Grenade);
  grenadePress = pressed(Control::Grenade);
  jumpPress = pressed(Control::Jump);
  crouchPress = pressed(Control::Crouch);
  pronePress = pressed(Control::Prone);
  viewTogglePress = pressed(Control::View);
  sprintHold = held(Control::Sprint);
  selectNextPress = pressed(Control::WeaponSwitch);
  engine::Vec2 stick = t ? t->stick() : engine::Vec2{};
  moveX = stick.x;
  moveY = stick.y;
  lookX = t ? t->axis("Mouse X") : 0.0f;
  lookY = t ? t->axis("Mouse Y") : 0.0f;
  keepCursor();
}

// While the player plays, a mouse looks and its left button fires; paused, on a result screen or
// dead, it points and clicks again.
void InputState::keepCursor() {
  touch::TouchControls* t = touch::controls(engine());
  if (!lockCursor || !t) return;
  // A time scale of zero means paused; without a controller the player counts as alive.
  bool playing = time().timeScale > 0 && !(controller && controller->dead);
  // The setter is called only when the state has to change.
  if (t->cursorLocked() != playing) t->setCursorLocked(playing);
}

void InputState::describe(engine::Describe<InputState>& d) {
  d.field("controller", &InputState::controller)
      .field("lockCursor", &InputState::lockCursor)
      .field("scopeAims", &InputState::scopeAims)
      .field("fireHold", &InputState::fireHold)
      .field("firePress", &InputState::firePress)
      .field("reloadPress", &InputState::reloadPress)
      .field("fireModePress", &InputState::fireModePress)
      .field("dpadUpPress", &InputState::dpadUpPress)
      .field("zoomHold", &InputState::zoomHold)
      .field("zoomPress", &InputState::zoomPress)
      .field("flashlightPress", &InputState::flashlightPress)
      .field("meleePress", &InputState::meleePress)
      .field("grenadeHold", &InputState::grenadeHold)
      .field("grenadePress", &InputState::grenadePress)
      .field("jumpPress", &InputState::jumpPress)
      .field("crouchPress", &InputState::crouchPress)
      .field("pronePress", &InputState::pronePress)
      .field("viewTogglePress", &InputState::viewTogglePress)
      .field("sprintHold", &InputState::sprintHold)
      .field("selectNextPress", &InputState::selectNextPress)
      .field("moveX", &InputState::moveX)
      .field("moveY", &InputState::moveY)
      .field("lookX", &InputState::lookX)
      .field("lookY", &InputState::lookY);
}

}  // namespace kit
