// Base class of every behaviour attached to a scene object, with the engine's hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {

class Collider;
class Engine;
class SceneObject;
class Transform;
struct Time;
// Each component type says what it offers (fields, operations) through `static void
// describe(Describe<T>&)`, defined in its source file beside the registry's header.
template <class T>
class Describe;

class Component : public Trackable {
 public:
  Component() = default;
  // A copy carries the configuration, never the engine's bookkeeping.
  Component(const Component& o) : Trackable(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // Hooks, all optional. onCreate runs once, the first time the object is active.
  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  // The base versions note that the type does nothing there, so the frame loops pass it by from
  // then on; an override never calls them.
  virtual void onUpdate() { skips_ |= kSkipUpdate; }
  virtual void onLateUpdate() { skips_ |= kSkipLate; }
  virtual void onFixedUpdate() { skips_ |= kSkipFixed; }
  virtual void onTriggerEnter(Collider&) {}
  virtual void onDestroy() {}

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* get() const;
  template <class T>
  T* getInParent() const;
  template <class T>
  T* getInChildren(bool includeInactive = false) const;

  // Timed routines; starting runs the routine at once up to its first wait.
  void startRoutine(const std::string& name, Routine routine);
  void startRoutine(Routine routine) { startRoutine("", std::move(routine)); }
  void stopRoutine(const std::string& name);
  void stopAllRoutines();

  // Delayed calls of an operation, counted in scaled seconds. The call is handed its component, so
  // it holds no more than the operation and fits in std::function without a heap block.
  template <class T>
  void invoke(void (T::*op)(), float delay) {
    scheduleCall([op](Component& self) { (static_cast<T&>(self).*op)(); }, delay, -1.0f);
  }
  template <class T>
  void invokeRepeating(void (T::*op)(), float firstDelay, float period) {
    scheduleCall([op](Component& self) { (static_cast<T&>(self).*op)(); }, firstDelay, period);
  }
  void scheduleCall(std::function<void(Component&)> call, float delay, float period);

  // The registered type name, for log lines and diagnostics.
  std::string typeName() const;

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool registered_ = false;
  bool notifiedEnabled_ = false;  // onEnable ran and onDisable has not
  bool runnable_ = false;         // started, enabled and its object active: the frame loops call it
  bool hasTimers_ = false;        // a routine or a delayed call was started for it
  std::uint8_t skips_ = 0;
  static constexpr std::uint8_t kSkipUpdate = 1, kSkipLate = 2, kSkipFixed = 4;
  // Where it sits in the engine's lists (all, update, late, fixed) and in the waiting starts, so it
  // leaves each in one step: a scene of many components is torn down in linear time.
  std::size_t slots_[4] = {};
  std::size_t startSlot_ = 0;
  void refreshRunnable();
  void activate();
  void deactivate();
};

}  // namespace engine

// The look-up templates are defined beside SceneObject.
#include "platform/engine/SceneObject.h"
