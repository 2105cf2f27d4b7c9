// The screen the UI lays out on, and the taps, pointer presses, drags, releases and typing that
// reach it. Events are handled as they arrive, between frames.
#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/ui/PointerHandler.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

class InputField;

// Hears every pointer event, typed text and size change as it reaches the screen (a recording).
class UiInputListener {
 public:
  enum class Pointer { Down, Drag, Up };
  virtual ~UiInputListener() = default;
  virtual void pointerEvent(Pointer kind, int pointerId, Vec2 point) = 0;
  virtual void textTyped(const std::string& text) = 0;
  virtual void sizeSet(int width, int height) = 0;
};

class UiScreen : public EngineService {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr int kTapPointer = 0;

  explicit UiScreen(Engine& engine) : engine_(&engine) {}
  // The engine's screen, added on first use. Call it between frames (the presenter, the script
  // runner) or from a component's hooks, never from inside another service's hook.
  static UiScreen& of(Engine& engine);
  // The size in pixels; the default size while no screen was added.
  static Vec2 sizeOf(const Engine& engine);

  // At least one pixel each way.
  void setSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // A press and a release at one point (pointer kTapPointer).
  void tap(Vec2 point);
  // A press goes to the first pointer handler met climbing from the topmost element under the point
  // (the element drawn last); that handler keeps the pointer for its drags and its release. A press
  // also ends the edit of any focused input field it does not land on.
  void pointerDown(int pointerId, Vec2 point);
  void pointerDrag(int pointerId, Vec2 point);
  void pointerUp(int pointerId, Vec2 point);
  // Into the focused input field; false when no field has the focus.
  bool typeText(const std::string& text);
  InputField* focusedField() const;
  // At most one; null stops the reports. The listener must outlive the screen or be removed first.
  void setListener(UiInputListener* listener) { listener_ = listener; }

  // Hears every press, drag and release wherever it lands (a swipe area), while it is active and
  // enabled, after the handler the event went to (which is not told twice).
  template <class T>
  requires std::derived_from<T, Component> && std::derived_from<T, PointerHandler>
  void addGlobalHandler(T& handler) { addGlobal(handler, handler); }

  // Every element of every enabled canvas in the order it is drawn (later ones cover earlier ones),
  // inactive subtrees left out.
  void forEachInDrawOrder(const std::function<void(SceneObject&, const UiFrame&)>& visit) const;
  // The topmost element under the point that catches pointers: one with a rect and an enabled
  // image or label that is a raycast target, or an enabled pointer handler. Null when none.
  SceneObject* hitTest(Vec2 point) const;

 private:
  struct Held {
    Ref<Component> handler;  // may be empty: the press landed on no handler
    Vec2 last;
  };
  struct Global {
    Ref<Component> owner;
    PointerHandler* handler;
  };
  void addGlobal(Component& owner, PointerHandler& handler);
  void toGlobals(void (PointerHandler::*hook)(const PointerEvent&), const PointerEvent& e,
                 const Ref<Component>& alreadyTold);

  Engine* engine_;
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  std::map<int, Held> held_;
  std::vector<Global> globals_;
  UiInputListener* listener_ = nullptr;
};

}  // namespace engine
