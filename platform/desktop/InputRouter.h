// Turns the window's mouse, touch, keyboard and game controller events into UI pointer presses,
// drags and releases, on-screen control touches and the touch controls' keyboard, mouse and
// controller equivalents; the controller's d-pad also moves a focus between the screen's buttons,
// which its confirm button presses. Call it between frames, as events arrive.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_timer.h>

#include <array>
#include <bitset>
#include <vector>

#include "platform/desktop/UiWalk.h"
#include "platform/engine/Component.h"
#include "platform/touch/TouchControls.h"

namespace desktop {

class InputRouter {
 public:
  // UI pointer id of the mouse; fingers get the ids above it.
  static constexpr int kMousePointer = 0;

  explicit InputRouter(engine::Engine& engine) : engine_(engine) {}

  // The drawing size in pixels and the window's size in the units mouse events use; they differ on
  // screens that scale.
  void setSizes(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);
  void handle(const SDL_Event& event);
  // Lets go of every key and button and lifts every finger: the window lost the keyboard.
  void releaseAll();
  // The player plays with keyboard and mouse (or a controller): set by a key, a captured mouse or a
  // controller, cleared by a finger.
  bool usingKeys() const { return usingKeys_; }
  // Turns the view by the right stick for the real time since the last call; call once a frame.
  void tick();
  // The button the controller's d-pad has picked, or null.
  engine::SceneObject* focus() const;
  // Closes the controllers opened for controller events.
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

 private:
  enum class Target { Ui, Button, Stick, Look, Nothing };
  struct Pointer {
    bool mouse = false;
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
    int uiId = 0;
    Target target = Target::Nothing;
    engine::Ref<engine::Component> control;  // the on-screen control it pressed
    engine::Vec2 last;
  };

  engine::Vec2 mousePoint(int x, int y) const;
  engine::Vec2 fingerPoint(float x, float y) const;
  Pointer* find(bool mouse, SDL_TouchID touch, SDL_FingerID finger);
  void down(Pointer p, engine::Vec2 at);
  void drag(Pointer& p, engine::Vec2 at);
  void up(Pointer& p, engine::Vec2 at);
  // What a press at `at` lands on: an on-screen control (set in `p`) or the UI.
  void aim(Pointer& p, engine::Vec2 at);
  void key(const SDL_KeyboardEvent& e, bool down);
  void pad(const SDL_Event& e);
  void padButton(SDL_GameControllerButton button, bool down);
  void padAxis(SDL_GameControllerAxis axis, float value);
  void moveFocus(engine::Vec2 direction);
  void hold(touch::Control control, bool down);
  void updateStick();
  touch::TouchControls* controls() const { return touch::controls(engine_); }

  engine::Engine& engine_;
  int pixelWidth_ = 1, pixelHeight_ = 1;
  float pointScaleX_ = 1, pointScaleY_ = 1;
  std::vector<Pointer> pointers_;
  UiWalk walk_;
  std::array<int, touch::kControlCount> holds_{};  // keys and mouse buttons holding each control
  std::bitset<SDL_NUM_SCANCODES> keysDown_;
  bool mouseFire_ = false;   // the left button is down as the fire button (the cursor was locked)
  bool mouseScope_ = false;  // the right button is down
  bool usingKeys_ = false;
  std::vector<SDL_GameController*> pads_;
  engine::Vec2 padMove_, padLook_;
  bool padFire_ = false, padAim_ = false;
  Uint64 lastTick_ = 0;
  engine::Ref<engine::SceneObject> focus_;
};

}  // namespace desktop
