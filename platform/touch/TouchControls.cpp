// The frame snapshot of the on-screen controls and the names scripts use for them.
#include "platform/touch/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"

namespace touch {

namespace {

// Gathers input as it arrives and hands it to the game one frame at a time. Setters change only
// the raw state, and beginFrame copies that into the snapshot the readers see, so answers stay the
// same within a frame. Names convert by position in this table, so its order must follow the
// Control enum.
constexpr std::array<std::string_view, kControlCount> kNames = {
    "fire",    "reload", "jump",  "crouch",       "sprint", "melee", "firemode", "light",
    "grenade", "aim",    "scope", "weaponswitch", "prone",  "view",  "pause"};

}  // namespace

std::optional<Control> controlFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Control>(i);
  return std::nullopt;
}

std::string_view controlName(Control control) { return kNames[static_cast<std::size_t>(control)]; }

void TouchControls::setHeld(Control control, bool held) {
  if (listener_) listener_->heldChanged(control, held);
  std::size_t i = index(control);
  // Edges are noted against the raw state, so a tap that starts and ends between two snapshots
  // still shows as pressed and released, though held reads false. Repeating the same state adds no
  // edge.
  if (held && !rawHeld_[i]) downSeen_[i] = true;
  if (!held && rawHeld_[i]) upSeen_[i] = true;
  rawHeld_[i] = held;
}

void TouchControls::press(Control control) {
  setHeld(control, true);
  setHeld(control, false);
}

void TouchControls::buttonHeld(Control control, bool held) {
  int& n = buttonsHolding_[index(control)];
  int before = n;
  // Two buttons on one control count 0, 1, 2, 1, 0, and setHeld runs only at the first and last
  // step. A surplus release stays at 0 and reports nothing.
  n = std::max(0, n + (held ? 1 : -1));
  if ((before == 0) != (n == 0)) setHeld(control, n > 0);
}

void TouchControls::setSafeArea(SafeArea insets) {
  auto edge = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  safeArea_ = {edge(insets.left), edge(insets.right), edge(insets.top), edge(insets.bottom)};
}

void TouchControls::setStick(engine::Vec2 stick) {
  if (listener_) listener_->stickSet(stick);
  // A push of (3, 4) has length 5 and becomes (0.6, 0.8); shorter pushes keep their strength.
  float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
  // A NaN from a broken source would otherwise steer the player forever.
  if (!std::isfinite(length))
    stick = {};
  else if (length > 1.0f)
    stick = stick * (1.0f / length);
  rawStick_ = stick;
}

void TouchControls::addLook(engine::Vec2 pixels) {
  if (listener_) listener_->lookAdded(pixels);
  if (std::isfinite(pixels.x) && std::isfinite(pixels.y)) pendingLook_ = pendingLook_ + pixels;
}

void TouchControls::setPointer(bool down, engine::Vec2 position) {
  if (listener_) listener_->pointerSet(down, position);
  if (down && !rawPointer_) pointerDownSeen_ = true;
  if (!down && rawPointer_) pointerUpSeen_ = true;
  rawPointer_ = down;
  rawPointerPosition_ = position;
}

float TouchControls::axis(std::string_view name) const {
  if (name == "Mouse X") return look_.x * lookScale_;
  if (name == "Mouse Y") return look_.y * lookScale_;
  return 0.0f;
}

void TouchControls::beginFrame(engine::Engine&) {
  held_ = rawHeld_;
  pressed_ = downSeen_;
  released_ = upSeen_;
  downSeen_ = {};
  upSeen_ = {};
  // Flips at most once a frame, however many presses came in since the last snapshot.
  if (pressed_[index(Control::Scope)]) scopeOn_ = !scopeOn_;

  stick_ = rawStick_;
  look_ = pendingLook_;
  // Drag is used up by one frame, while the stick keeps its value until a source sets it again.
  pendingLook_ = {};

  pointerHeld_ = rawPointer_;
  pointerDown_ = pointerDownSeen_;
  pointerUp_ = pointerUpSeen_;
  pointerDownSeen_ = pointerUpSeen_ = false;
  pointerPosition_ = rawPointerPosition_;
}

TouchControls& addTouchControls(engine::Engine& engine) {
  if (auto* existing = engine.service<TouchControls>()) return *existing;
  return engine.addService(std::make_unique<TouchControls>());
}

TouchControls* controls(const engine::Engine& engine) { return engine.service<TouchControls>(); }

}  // namespace touch
