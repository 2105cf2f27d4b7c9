// Mapping window events onto the UI screen, the on-screen controls and the touch controls.
#include "platform/desktop/InputRouter.h"

#include <algorithm>
#include <cmath>

#include "platform/adsdk/AdNetworks.h"
#include "platform/desktop/UiDrawer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/touch/LookArea.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/TouchButton.h"

namespace desktop {

namespace {

using touch::Control;

// Turns SDL mouse, finger, keyboard and controller events into UI presses and calls on the game's
// touch controls. handle() sorts the events; a mouse or finger press becomes a Pointer whose
// target is chosen once, when it goes down, and its drags and release go to that same target.
// Keys, mouse buttons and pad buttons share the counts in holds_, so a press has to be paired with
// one release. Positions are converted with the sizes last given to setSizes(), and tick() applies
// the right stick over time, between events.
struct KeyBinding {
  SDL_Scancode key;
  Control control;
};
constexpr KeyBinding kHeldKeys[] = {
    {SDL_SCANCODE_R, Control::Reload},      {SDL_SCANCODE_SPACE, Control::Jump},
    {SDL_SCANCODE_C, Control::Crouch},      {SDL_SCANCODE_LSHIFT, Control::Sprint},
    {SDL_SCANCODE_RSHIFT, Control::Sprint}, {SDL_SCANCODE_V, Control::Melee},
    {SDL_SCANCODE_B, Control::FireMode},    {SDL_SCANCODE_F, Control::Light},
    {SDL_SCANCODE_G, Control::Grenade},     {SDL_SCANCODE_Z, Control::Scope},
    {SDL_SCANCODE_X, Control::Prone},       {SDL_SCANCODE_T, Control::View},
    {SDL_SCANCODE_ESCAPE, Control::Pause},
};

struct MoveKey {
  SDL_Scancode key;
  float x, y;
};
// x points right and y up. updateStick() adds up the held entries, so opposite keys cancel out.
constexpr MoveKey kMoveKeys[] = {
    {SDL_SCANCODE_W, 0, 1},  {SDL_SCANCODE_UP, 0, 1},    {SDL_SCANCODE_S, 0, -1}, {SDL_SCANCODE_DOWN, 0, -1},
    {SDL_SCANCODE_A, -1, 0}, {SDL_SCANCODE_LEFT, -1, 0}, {SDL_SCANCODE_D, 1, 0},  {SDL_SCANCODE_RIGHT, 1, 0},
};

// The controller: how far a stick must lean before it counts, the view's turn at full right stick
// (in look pixels a second, as a drag would give), and where a trigger counts as pulled and let go.
constexpr float kStickDeadZone = 0.2f;
constexpr float kStickLookSpeed = 900;
constexpr float kTriggerDown = 0.5f, kTriggerUp = 0.3f;

struct PadBinding {
  SDL_GameControllerButton button;
  Control control;
};
// Y and the d-pad are handled in padButton() before this table is read, and A gets here only while
// nothing has the focus.
constexpr PadBinding kPadHeld[] = {
    {SDL_CONTROLLER_BUTTON_A, Control::Jump},           {SDL_CONTROLLER_BUTTON_B, Control::Crouch},
    {SDL_CONTROLLER_BUTTON_X, Control::Reload},         {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Control::Grenade},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Control::Melee}, {SDL_CONTROLLER_BUTTON_LEFTSTICK, Control::Sprint},
    {SDL_CONTROLLER_BUTTON_START, Control::Pause},
};

// Rescales what lies beyond the dead zone to start from 0, so the stick does not jump at the edge:
// 0.2 gives 0, 0.6 gives 0.4 / 0.8 = 0.5, 1 gives 1, and -0.6 gives -0.5.
float deadZone(float v) {
  float a = std::fabs(v);
  return a < kStickDeadZone ? 0.0f : std::copysign((a - kStickDeadZone) / (1 - kStickDeadZone), v);
}

template <class T>
T* enabledOn(engine::SceneObject& o) {
  T* c = o.get<T>();
  return c && c->enabled() ? c : nullptr;
}

// The on-screen control on the object, if it carries one.
engine::Component* controlOn(engine::SceneObject& o) {
  // An object with several controls answers as the first enabled one in this order: button, stick,
  // look area.
  if (auto* b = enabledOn<touch::TouchButton>(o)) return b;
  if (auto* s = enabledOn<touch::MoveStick>(o)) return s;
  if (auto* l = enabledOn<touch::LookArea>(o)) return l;
  return nullptr;
}

}  // namespace

// Keeps the frame size in pixels and the number of pixels to a window point, which differ on
// high-density screens. Sizes below 1 count as 1, so the divisions are never by zero.
void InputRouter::setSizes(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
  pixelWidth_ = std::max(1, pixelWidth);
  pixelHeight_ = std::max(1, pixelHeight);
  pointScaleX_ = static_cast<float>(pixelWidth_) / static_cast<float>(std::max(1, windowWidth));
  pointScaleY_ = static_cast<float>(pixelHeight_) / static_cast<float>(std::max(1, windowHeight));
}

// Takes the middle of the window point and flips y, since SDL counts from the top and the UI from
// the bottom. In a 1280 x 720 window with 2560 x 1440 pixels the scale is 2, so (0, 0) becomes (1,
// 1439).
engine::Vec2 InputRouter::mousePoint(int x, int y) const {
  return {(static_cast<float>(x) + 0.5f) * pointScaleX_,
          static_cast<float>(pixelHeight_) - (static_cast<float>(y) + 0.5f) * pointScaleY_};
}

// SDL gives finger positions as fractions of the window from its top left: (0.25, 0.25) on 800 x
// 400 pixels becomes (200, 300).
engine::Vec2 InputRouter::fingerPoint(float x, float y) const {
  return {x * static_cast<float>(pixelWidth_), (1 - y) * static_cast<float>(pixelHeight_)};
}

// There is one mouse pointer at most, so its ids are not compared; a finger must match both its
// touch device and its finger id.
InputRouter::Pointer* InputRouter::find(bool mouse, SDL_TouchID touch, SDL_FingerID finger) {
  for (Pointer& p : pointers_)
    if (p.mouse == mouse && (mouse || (p.touch == touch && p.finger == finger))) return &p;
  return nullptr;
}

// Leaves p.target alone unless a control is found. down() sets it to Ui beforehand, so a press on
// an ordinary element, or on nothing, goes to the UI.
void InputRouter::aim(Pointer& p, engine::Vec2 at) {
  // The topmost of: the element that catches the press, or an on-screen control under it (a look
  // area needs no image of its own to be touched).
  engine::SceneObject* hit = engine::UiScreen::of(engine_).hitTest(at);
  const std::vector<UiElement>& elements = walk_.walk(engine_);
  for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
    engine::SceneObject* o = e->object;
    engine::Component* control = nullptr;
    if (o == hit) {
      // The hit may be a child of a control, such as a picture on a button, so its parents are
      // tried too and the nearest control wins.
      for (engine::SceneObject* up = hit; up && !control; up = up->parent()) control = controlOn(*up);
      if (!control) return;  // an ordinary UI element
    } else if (e->frame.placed && e->frame.onScreen().contains(at)) {
      control = controlOn(*o);
    }
    if (!control) continue;
    p.control = engine::Ref<engine::Component>(control);
    p.target = dynamic_cast<touch::TouchButton*>(control) ? Target::Button
               : dynamic_cast<touch::MoveStick*>(control) ? Target::Stick
                                                          : Target::Look;
    return;
  }
}

void InputRouter::down(Pointer p, engine::Vec2 at) {
  p.last = at;
  p.target = Target::Ui;
  if (auto* networks = engine_.service<adsdk::AdNetworks>(); networks && networks->overlay().showing()) {
    // The ad covers everything: a press closes it on its close box and reaches nothing else.
    p.target = Target::Nothing;
    if (UiDrawer::adCloseBox(pixelWidth_, pixelHeight_).contains(at)) networks->overlay().closeTop();
  } else {
    aim(p, at);
  }
  if (!p.mouse) {
    // Takes the lowest free id above the mouse's. With two fingers down they hold +1 and +2; if
    // the first lifts, the next finger gets +1 again.
    int id = kMousePointer + 1;
    while (std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& q) { return q.uiId == id; }))
      ++id;
    p.uiId = id;
  }
  // Checked before the push, so the controls are told of the first pointer and not of further
  // fingers that join it.
  if (pointers_.empty())
    if (auto* c = controls()) c->setPointer(true, at);
  pointers_.push_back(p);
  Pointer& held = pointers_.back();
  switch (held.target) {
    case Target::Ui:
      engine::UiScreen::of(engine_).pointerDown(held.uiId, at);
      break;
    case Target::Button:
      if (auto* b = dynamic_cast<touch::TouchButton*>(held.control.get())) b->touchDown();
      break;
    case Target::Stick:
      if (auto* s = dynamic_cast<touch::MoveStick*>(held.control.get())) s->touchStart(at);
      break;
    case Target::Look:
    case Target::Nothing:
      break;
  }
}

void InputRouter::drag(Pointer& p, engine::Vec2 at) {
  // The movement must be taken before p.last is overwritten, as look areas and buttons that aim
  // work with the difference, not the position.
  engine::Vec2 delta = at - p.last;
  p.last = at;
  if (&p == &pointers_.front())
    if (auto* c = controls()) c->setPointer(true, at);
  switch (p.target) {
    case Target::Ui:
      engine::UiScreen::of(engine_).pointerDrag(p.uiId, at);
      break;
    case Target::Stick:
      if (auto* s = dynamic_cast<touch::MoveStick*>(p.control.get())) s->touchMove(at);
      break;
    case Target::Look:
      if (auto* l = dynamic_cast<touch::LookArea*>(p.control.get())) l->drag(delta);
      break;
    case Target::Button:
      // A thumb on FIRE may slide to aim while it fires.
      if (auto* b = dynamic_cast<touch::TouchButton*>(p.control.get()); b && b->dragLooks)
        if (auto* c = controls()) c->addLook(delta);
      break;
    case Target::Nothing:
      break;
  }
}

void InputRouter::up(Pointer& p, engine::Vec2 at) {
  // p refers to an element of pointers_, so it is copied, and compared with the front, before the
  // erase makes the reference stale. The handlers below then work from the copy.
  Pointer gone = p;
  bool primary = &p == &pointers_.front();
  pointers_.erase(pointers_.begin() + (&p - pointers_.data()));
  if (primary)
    if (auto* c = controls()) c->setPointer(false, at);
  switch (gone.target) {
    case Target::Ui:
      engine::UiScreen::of(engine_).pointerUp(gone.uiId, at);
      break;
    case Target::Button:
      if (auto* b = dynamic_cast<touch::TouchButton*>(gone.control.get())) b->touchUp();
      break;
    case Target::Stick:
      if (auto* s = dynamic_cast<touch::MoveStick*>(gone.control.get())) s->release();
      break;
    case Target::Look:
    case Target::Nothing:
      break;
  }
}

// Counts how many inputs hold a control and reports just the changes between none and some. With
// both Shift keys down Sprint counts 2; letting one go leaves 1 and reports nothing, and the
// second release ends it. The count stops at 0, so a release without a press does no harm to later
// ones.
void InputRouter::hold(Control control, bool down) {
  int& n = holds_[static_cast<std::size_t>(control)];
  int before = n;
  n = std::max(0, n + (down ? 1 : -1));
  if ((before == 0) != (n == 0))
    if (auto* c = controls()) c->setHeld(control, n > 0);
}

// Adds up the held keys and the left stick from scratch and limits the length to 1, so diagonals
// are not faster: W and D give (1, 1), length 1.41, which becomes about (0.71, 0.71). Shorter
// leans pass unchanged.
void InputRouter::updateStick() {
  engine::Vec2 v;
  for (const MoveKey& m : kMoveKeys)
    if (keysDown_[m.key]) v = v + engine::Vec2{m.x, m.y};
  v = v + padMove_;
  float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (auto* c = controls()) c->setStick(length > 1 ? v * (1 / length) : v);
}

void InputRouter::key(const SDL_KeyboardEvent& e, bool down) {
  SDL_Scancode code = e.keysym.scancode;
  if (code < 0 || code >= SDL_NUM_SCANCODES || (down && e.repeat)) return;
  engine::UiScreen& ui = engine::UiScreen::of(engine_);
  // Only presses are caught here. A release goes on below, so a key held since before the field
  // got the focus still lets go of its control.
  if (down && ui.focusedField()) {
    // Typing: the characters arrive as text input; only editing keys are read here.
    if (code == SDL_SCANCODE_BACKSPACE) ui.typeText("\b");
    if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) ui.typeText("\n");
    return;
  }
  if (down == keysDown_[code]) return;  // a release of a key pressed while typing, or a repeat
  // Set before updateStick() runs, which reads the held keys from this table.
  keysDown_[code] = down;
  if (down) usingKeys_ = true;
  for (const KeyBinding& b : kHeldKeys)
    if (b.key == code) hold(b.control, down);
  if (std::any_of(std::begin(kMoveKeys), std::end(kMoveKeys),
                  [&](const MoveKey& m) { return m.key == code; }))
    updateStick();
  // SDL numbers the scancodes of 1 to 9 in a row, so a range check covers them; they all send the
  // same weapon switch.
  if (down && code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    if (auto* c = controls()) c->press(Control::WeaponSwitch);
}

InputRouter::~InputRouter() {
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
}

// An object that is hidden counts as no focus, but focus_ keeps it, so it has the focus again if
// it becomes active before something else is chosen.
engine::SceneObject* InputRouter::focus() const {
  engine::SceneObject* o = focus_.get();
  return o && o->activeInHierarchy() ? o : nullptr;
}

void InputRouter::moveFocus(engine::Vec2 direction) {
  // The nearest interactable button that way from the focus (from the middle of the screen when
  // there is none); what lies off to the side counts double.
  engine::SceneObject* from = focus();
  engine::Vec2 at = from ? engine::frameOf(*from).onScreen().center()
                         : engine::Vec2{pixelWidth_ * 0.5f, pixelHeight_ * 0.5f};
  engine::SceneObject* best = nullptr;
  float bestScore = 0;
  for (const UiElement& e : walk_.walk(engine_)) {
    auto* b = enabledOn<engine::Button>(*e.object);
    if (!b || !b->interactable || !e.frame.placed || e.object == from) continue;
    engine::Vec2 d = e.frame.onScreen().center() - at;
    float along = d.x * direction.x + d.y * direction.y;
    float aside = std::fabs(d.x * direction.y - d.y * direction.x);
    // From a focused button, a candidate must lie more than 1 pixel ahead. From the middle of the
    // screen, one level with it counts too, so a centred button can be reached by any direction.
    if (from ? along <= 1 : along < -1) continue;
    // A button 100 ahead and 40 aside scores 180 and loses to one 150 ahead and 0 aside, which
    // scores 150. On a tie the earlier one in the walk stays.
    float score = std::fabs(along) + 2 * aside;
    if (!best || score < bestScore) {
      best = e.object;
      bestScore = score;
    }
  }
  // When nothing lies that way the focus stays where it was.
  if (best) focus_ = engine::Ref<engine::SceneObject>(best);
}

void InputRouter::padButton(SDL_GameControllerButton button, bool down) {
  using B = SDL_GameControllerButton;
  // Moves the focus on a press, but returns true for the release as well, so both end in
  // padButton() here.
  auto dpad = [&](B b, engine::Vec2 d) {
    if (button == b && down) moveFocus(d);
    return button == b;
  };
  if (dpad(SDL_CONTROLLER_BUTTON_DPAD_UP, {0, 1}) || dpad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0, -1}) ||
      dpad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, {-1, 0}) || dpad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {1, 0}))
    return;
  if (button == SDL_CONTROLLER_BUTTON_A && focus()) {
    // Confirm: the focused button is pressed; the jump waits until no button has the focus.
    if (auto* b = focus()->get<engine::Button>(); b && b->interactable && down) b->press();
    return;
  }
  if (button == SDL_CONTROLLER_BUTTON_Y) {
    if (down)
      if (auto* c = controls()) c->press(Control::WeaponSwitch);
    return;
  }
  for (const PadBinding& p : kPadHeld)
    if (p.button == button) hold(p.control, down);
}

void InputRouter::padAxis(SDL_GameControllerAxis axis, float value) {
  auto trigger = [&](bool& pulled, Control control) {
    // Two thresholds keep a trigger near the limit from flickering: it is pulled above 0.5 and let
    // go at 0.3 or below, so at 0.4 it stays as it was.
    bool now = pulled ? value > kTriggerUp : value > kTriggerDown;
    if (now != pulled) hold(control, now);
    pulled = now;
  };
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      padMove_.x = deadZone(value);
      updateStick();
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      padMove_.y = -deadZone(value);  // the stick's y grows downwards
      updateStick();
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      // The right stick is just stored here, since SDL sends no events while it is held still;
      // tick() turns the view by it.
      padLook_.x = deadZone(value);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      padLook_.y = -deadZone(value);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      trigger(padAim_, Control::Scope);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      trigger(padFire_, Control::Fire);
      break;
    default:
      break;
  }
}

void InputRouter::pad(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added controller SDL's `which` is a device index, while for a removed one it is an
      // instance id, so the two cases look it up differently.
      if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(p);
      return;
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
      auto it = std::find(pads_.begin(), pads_.end(), gone);
      // A controller that was not opened here is not in pads_, and nothing is closed or reset for
      // it.
      if (it == pads_.end()) return;
      SDL_GameControllerClose(gone);
      pads_.erase(it);
      // What the controller held lets go with it.
      for (auto axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
                        SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        padAxis(axis, 0);
      return;
    }
    case SDL_CONTROLLERAXISMOTION:
      usingKeys_ = true;
      padAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), static_cast<float>(e.caxis.value) / 32767.0f);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      usingKeys_ = true;
      padButton(static_cast<SDL_GameControllerButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    default:
      return;
  }
}

void InputRouter::tick() {
  Uint64 now = SDL_GetTicks64();
  // The first call gives 0 seconds, as there is no earlier time. Later steps are capped at 0.1 s,
  // so after a long pause a full stick turns the view by at most 900 * 0.1 = 90 pixels on an axis.
  float seconds = lastTick_ ? std::min(static_cast<float>(now - lastTick_) / 1000.0f, 0.1f) : 0.0f;
  // Updated even while the stick rests, so the idle time is not added to the first turn.
  lastTick_ = now;
  if ((padLook_.x != 0 || padLook_.y != 0) && seconds > 0)
    if (auto* c = controls()) c->addLook(padLook_ * (kStickLookSpeed * seconds));
}

// Lets go of held keys by sending key() made-up releases, so counts and stick follow the usual
// path. The pointers are gone through from the back because up() erases the one it is given.
void InputRouter::releaseAll() {
  for (std::size_t code = 0; code < keysDown_.size(); ++code)
    if (keysDown_[code]) {
      SDL_KeyboardEvent e{};
      e.keysym.scancode = static_cast<SDL_Scancode>(code);
      key(e, false);
    }
  // Fingers on controls lift; a UI press is left to its own release, which might be a click.
  for (std::size_t i = pointers_.size(); i-- > 0;)
    if (pointers_[i].target != Target::Ui) up(pointers_[i], pointers_[i].last);
  if (mouseFire_) hold(Control::Fire, false);
  mouseFire_ = false;
  if (mouseScope_) hold(Control::Scope, false);
  mouseScope_ = false;
}

void InputRouter::handle(const SDL_Event& event) {
  touch::TouchControls* c = controls();
  // While the game holds the cursor, the left button fires and motion turns the view; otherwise
  // the mouse acts as a pointer on the UI and the controls.
  bool locked = c && c->cursorLocked();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID) return;  // the same touch arrives as a finger
      bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
      if (locked || b.button == SDL_BUTTON_RIGHT) usingKeys_ = true;
      // Acting only on a change from mouseScope_ keeps the count in holds_ right if a press or
      // release comes twice, or comes after releaseAll() has already let go.
      if (b.button == SDL_BUTTON_RIGHT && pressed != mouseScope_) {
        mouseScope_ = pressed;
        hold(Control::Scope, pressed);
      }
      if (b.button != SDL_BUTTON_LEFT) return;
      engine::Vec2 at = mousePoint(b.x, b.y);
      Pointer* held = find(true, 0, 0);
      // What the press began decides how it ends, not the lock at the time of release: a pointer
      // goes to up() and a shot lets go of Fire, even if the cursor was locked or freed in
      // between.
      if (pressed && !held && !mouseFire_) {
        if (locked) {
          mouseFire_ = true;
          hold(Control::Fire, true);
        } else {
          Pointer p;
          p.mouse = true;
          p.uiId = kMousePointer;
          down(p, at);
        }
      } else if (!pressed && held) {
        up(*held, at);
      } else if (!pressed && mouseFire_) {
        mouseFire_ = false;
        hold(Control::Fire, false);
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID) return;
      if (locked && c) {
        usingKeys_ = true;
        // Relative motion is scaled to pixels like positions are, and y is negated because SDL's
        // grows downwards.
        c->addLook({static_cast<float>(m.xrel) * pointScaleX_, -static_cast<float>(m.yrel) * pointScaleY_});
      } else if (Pointer* held = find(true, 0, 0)) {
        drag(*held, mousePoint(m.x, m.y));
      }
      return;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.which != SDL_TOUCH_MOUSEID && event.wheel.y != 0 && c) c->press(Control::WeaponSwitch);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      engine::Vec2 at = fingerPoint(f.x, f.y);
      Pointer* held = find(false, f.touchId, f.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        // A touch switches back from keys and controller: the flag is cleared and the controller's
        // focus dropped, so A jumps again.
        usingKeys_ = false;
        focus_ = nullptr;
      }
      // A second down for a finger already held is ignored, as are motion and release of a finger
      // that has no pointer, for example after releaseAll() lifted it.
      if (event.type == SDL_FINGERDOWN && !held) {
        Pointer p;
        p.touch = f.touchId;
        p.finger = f.fingerId;
        down(p, at);
      } else if (event.type == SDL_FINGERMOTION && held) {
        drag(*held, at);
      } else if (event.type == SDL_FINGERUP && held) {
        up(*held, at);
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(event.key, event.type == SDL_KEYDOWN);
      return;
    case SDL_TEXTINPUT:
      engine::UiScreen::of(engine_).typeText(event.text.text);
      return;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      pad(event);
      return;
    default:
      return;
  }
}

}  // namespace desktop
