// The on-screen controls as the game reads them each frame: move stick, look drag, buttons, the
// scope toggle and the cursor. The presenter, the script runner and tests all feed the same input side.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/Math.h"

namespace touch {

enum class Control {
  Fire,
  Reload,
  Jump,
  Crouch,
  Sprint,
  Melee,
  FireMode,
  Light,
  Grenade,
  Aim,
  Scope,
  WeaponSwitch,
  Prone,
  View,  // the first- and third-person views
  Pause
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::Pause) + 1;

// Lower-case names as scripts and scene files write them ("fire", "firemode", "weaponswitch", …).
std::optional<Control> controlFromName(std::string_view name);
std::string_view controlName(Control control);

// Screen pixels along each edge that the device keeps for itself (a notch, rounded corners, the
// browser's bars); controls stay inside them.
struct SafeArea {
  float left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const SafeArea&, const SafeArea&) = default;
};

// Hears every input the sources feed, as they feed it (a recording of the run).
class TouchInputListener {
 public:
  virtual ~TouchInputListener() = default;
  virtual void heldChanged(Control control, bool held) = 0;
  virtual void stickSet(engine::Vec2 stick) = 0;
  virtual void lookAdded(engine::Vec2 pixels) = 0;
  virtual void pointerSet(bool down, engine::Vec2 position) = 0;
};

class TouchControls : public engine::EngineService {
 public:
  // Axis units per pixel of drag, so a drag reads like a mouse axis.
  static constexpr float kDefaultLookScale = 0.1f;

  // ---- Input side: takes effect at the next frame's snapshot. ----
  void setHeld(Control control, bool held);
  // Down and up before the next snapshot: one press (and one release) in that frame.
  void press(Control control);
  // One of several on-screen buttons driving the same control presses or lets go: the control is
  // held while any of them is.
  void buttonHeld(Control control, bool held);
  // Clamped to the unit circle.
  void setStick(engine::Vec2 stick);
  // Drag in screen pixels (y grows upwards); several drags in one frame add up.
  void addLook(engine::Vec2 pixels);
  // The primary touch point in screen pixels, for screens that read raw touches.
  void setPointer(bool down, engine::Vec2 position);
  // At most one; null stops the reports. The listener must outlive the controls or be removed first.
  void setListener(TouchInputListener* listener) { listener_ = listener; }

  // ---- Read side: the snapshot of this frame. ----
  bool held(Control control) const { return held_[index(control)]; }
  bool pressed(Control control) const { return pressed_[index(control)]; }
  bool released(Control control) const { return released_[index(control)]; }
  engine::Vec2 stick() const { return stick_; }
  engine::Vec2 lookPixels() const { return look_; }
  // "Mouse X" and "Mouse Y": this frame's drag times the look scale; any other name reads 0.
  float axis(std::string_view name) const;
  void setLookScale(float unitsPerPixel) { lookScale_ = unitsPerPixel; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerDown() const { return pointerDown_; }
  bool pointerUp() const { return pointerUp_; }
  engine::Vec2 pointerPosition() const { return pointerPosition_; }

  // ---- The scope toggle: one flag for the whole process, flipped by each press of Scope. ----
  static bool scopeOn() { return scopeOn_; }
  static void setScopeOn(bool on) { scopeOn_ = on; }

  // ---- The safe area: 0 on every edge until the platform says otherwise. ----
  const SafeArea& safeArea() const { return safeArea_; }
  // Negative or broken values count as 0.
  void setSafeArea(SafeArea insets);

  // ---- Cursor. ----
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool cursorLocked() const { return cursorLocked_; }
  void setCursorLocked(bool locked) { cursorLocked_ = locked; }

  void beginFrame(engine::Engine&) override;

  static void resetStatics() { scopeOn_ = false; }

 private:
  static std::size_t index(Control c) { return static_cast<std::size_t>(c); }
  using Flags = std::array<bool, kControlCount>;

  // What the sources have said since the last snapshot.
  Flags rawHeld_{}, downSeen_{}, upSeen_{};
  engine::Vec2 rawStick_, pendingLook_;
  bool rawPointer_ = false, pointerDownSeen_ = false, pointerUpSeen_ = false;
  engine::Vec2 rawPointerPosition_;

  // This frame's snapshot.
  Flags held_{}, pressed_{}, released_{};
  engine::Vec2 stick_, look_;
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
  engine::Vec2 pointerPosition_;
  float lookScale_ = kDefaultLookScale;

  std::array<int, kControlCount> buttonsHolding_{};
  SafeArea safeArea_;

  bool cursorVisible_ = true;
  bool cursorLocked_ = false;
  TouchInputListener* listener_ = nullptr;

  static inline bool scopeOn_ = false;
};

// Adds the controls to the engine once and returns them.
TouchControls& addTouchControls(engine::Engine& engine);
// The engine's controls, or null when none were added.
TouchControls* controls(const engine::Engine& engine);

}  // namespace touch
