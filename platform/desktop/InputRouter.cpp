// Mapping window events onto the UI screen, the on-screen controls and the touch controls.
#include "platform/desktop/InputRouter.h"

#include <algorithm>
#include <cmath>

#include "platform/adsdk/AdNetworks.h"
#include "platform/desktop/UiDrawer.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/touch/LookArea.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/TouchButton.h"

namespace desktop {

namespace {

using touch::Control;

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
    {SDL_SCANCODE_ESCAPE, Control::Pause},
};

struct MoveKey {
  SDL_Scancode key;
  float x, y;
};
constexpr MoveKey kMoveKeys[] = {
    {SDL_SCANCODE_W, 0, 1},  {SDL_SCANCODE_UP, 0, 1},    {SDL_SCANCODE_S, 0, -1}, {SDL_SCANCODE_DOWN, 0, -1},
    {SDL_SCANCODE_A, -1, 0}, {SDL_SCANCODE_LEFT, -1, 0}, {SDL_SCANCODE_D, 1, 0},  {SDL_SCANCODE_RIGHT, 1, 0},
};

template <class T>
T* enabledOn(engine::SceneObject& o) {
  T* c = o.get<T>();
  return c && c->enabled() ? c : nullptr;
}

// The on-screen control on the object, if it carries one.
engine::Component* controlOn(engine::SceneObject& o) {
  if (auto* b = enabledOn<touch::TouchButton>(o)) return b;
  if (auto* s = enabledOn<touch::MoveStick>(o)) return s;
  if (auto* l = enabledOn<touch::LookArea>(o)) return l;
  return nullptr;
}

}  // namespace

void InputRouter::setSizes(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
  pixelWidth_ = std::max(1, pixelWidth);
  pixelHeight_ = std::max(1, pixelHeight);
  pointScaleX_ = static_cast<float>(pixelWidth_) / static_cast<float>(std::max(1, windowWidth));
  pointScaleY_ = static_cast<float>(pixelHeight_) / static_cast<float>(std::max(1, windowHeight));
}

engine::Vec2 InputRouter::mousePoint(int x, int y) const {
  return {(static_cast<float>(x) + 0.5f) * pointScaleX_,
          static_cast<float>(pixelHeight_) - (static_cast<float>(y) + 0.5f) * pointScaleY_};
}

engine::Vec2 InputRouter::fingerPoint(float x, float y) const {
  return {x * static_cast<float>(pixelWidth_), (1 - y) * static_cast<float>(pixelHeight_)};
}

InputRouter::Pointer* InputRouter::find(bool mouse, SDL_TouchID touch, SDL_FingerID finger) {
  for (Pointer& p : pointers_)
    if (p.mouse == mouse && (mouse || (p.touch == touch && p.finger == finger))) return &p;
  return nullptr;
}

void InputRouter::aim(Pointer& p, engine::Vec2 at) {
  // The topmost of: the element that catches the press, or an on-screen control under it (a look
  // area needs no image of its own to be touched).
  engine::SceneObject* hit = engine::UiScreen::of(engine_).hitTest(at);
  const std::vector<UiElement>& elements = walk_.walk(engine_);
  for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
    engine::SceneObject* o = e->object;
    engine::Component* control = nullptr;
    if (o == hit) {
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
    p.stickCentre = engine::frameOf(control->object()).onScreen().center();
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
    int id = kMousePointer + 1;
    while (std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& q) { return q.uiId == id; }))
      ++id;
    p.uiId = id;
  }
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
      if (auto* s = dynamic_cast<touch::MoveStick*>(held.control.get())) s->touchAt(at - held.stickCentre);
      break;
    case Target::Look:
    case Target::Nothing:
      break;
  }
}

void InputRouter::drag(Pointer& p, engine::Vec2 at) {
  engine::Vec2 delta = at - p.last;
  p.last = at;
  if (&p == &pointers_.front())
    if (auto* c = controls()) c->setPointer(true, at);
  switch (p.target) {
    case Target::Ui:
      engine::UiScreen::of(engine_).pointerDrag(p.uiId, at);
      break;
    case Target::Stick:
      if (auto* s = dynamic_cast<touch::MoveStick*>(p.control.get())) s->touchAt(at - p.stickCentre);
      break;
    case Target::Look:
      if (auto* l = dynamic_cast<touch::LookArea*>(p.control.get())) l->drag(delta);
      break;
    case Target::Button:
    case Target::Nothing:
      break;
  }
}

void InputRouter::up(Pointer& p, engine::Vec2 at) {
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

void InputRouter::hold(Control control, bool down) {
  int& n = holds_[static_cast<std::size_t>(control)];
  int before = n;
  n = std::max(0, n + (down ? 1 : -1));
  if ((before == 0) != (n == 0))
    if (auto* c = controls()) c->setHeld(control, n > 0);
}

void InputRouter::updateStick() {
  engine::Vec2 v;
  for (const MoveKey& m : kMoveKeys)
    if (keysDown_[m.key]) v = v + engine::Vec2{m.x, m.y};
  float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (auto* c = controls()) c->setStick(length > 1 ? v * (1 / length) : v);
}

void InputRouter::key(const SDL_KeyboardEvent& e, bool down) {
  SDL_Scancode code = e.keysym.scancode;
  if (code < 0 || code >= SDL_NUM_SCANCODES || (down && e.repeat)) return;
  engine::UiScreen& ui = engine::UiScreen::of(engine_);
  if (down && ui.focusedField()) {
    // Typing: the characters arrive as text input; only editing keys are read here.
    if (code == SDL_SCANCODE_BACKSPACE) ui.typeText("\b");
    if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) ui.typeText("\n");
    return;
  }
  if (down == keysDown_[code]) return;  // a release of a key pressed while typing, or a repeat
  keysDown_[code] = down;
  for (const KeyBinding& b : kHeldKeys)
    if (b.key == code) hold(b.control, down);
  if (std::any_of(std::begin(kMoveKeys), std::end(kMoveKeys),
                  [&](const MoveKey& m) { return m.key == code; }))
    updateStick();
  if (down && code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    if (auto* c = controls()) c->press(Control::WeaponSwitch);
}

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
  bool locked = c && c->cursorLocked();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID) return;  // the same touch arrives as a finger
      bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
      if (b.button == SDL_BUTTON_RIGHT && pressed != mouseScope_) {
        mouseScope_ = pressed;
        hold(Control::Scope, pressed);
      }
      if (b.button != SDL_BUTTON_LEFT) return;
      engine::Vec2 at = mousePoint(b.x, b.y);
      Pointer* held = find(true, 0, 0);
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
    default:
      return;
  }
}

}  // namespace desktop
