// The component base: lifecycle transitions, routines and delayed calls.
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace engine {

Transform& Component::transform() const { return object_->transform; }
Engine& Component::engine() const { return object_->engine(); }
const Time& Component::time() const { return object_->engine().time(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

// The frame loops read this stored answer instead of asking the object each time, so it must be
// refreshed whenever one of its four inputs changes.
void Component::refreshRunnable() { runnable_ = started_ && enabled_ && registered_ && object_->activeInHierarchy(); }

void Component::activate() {
  if (!created_) {
    created_ = true;
    onCreate();
  }
  // Tested after onCreate, which may itself have disabled the component or queued its object for
  // destruction. The notified flag keeps onEnable from running twice without an onDisable between.
  if (enabled_ && !notifiedEnabled_ && object_->activeInHierarchy() && !object_->destroyQueued()) {
    notifiedEnabled_ = true;
    onEnable();
    if (!started_) engine().addPendingStart(*this);
  }
}

void Component::deactivate() {
  if (notifiedEnabled_) {
    notifiedEnabled_ = false;
    onDisable();
  }
  // Ends routines only; delayed calls stay listed, and runCalls drops those that fall due while
  // the object is inactive.
  engine().stopRoutines(*this, nullptr);
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  refreshRunnable();
  // The new flag is kept even here, and activate reads it later. Disabling, unlike deactivate,
  // leaves the routines running.
  if (!created_ || !object_->activeInHierarchy() || !object_->scene().live() || object_->isTemplate()) return;
  if (on) {
    activate();
  } else if (notifiedEnabled_) {
    notifiedEnabled_ = false;
    onDisable();
  }
}

void Component::startRoutine(const std::string& name, Routine routine) {
  engine().addRoutine(*this, name, std::move(routine));
}

void Component::stopRoutine(const std::string& name) { engine().stopRoutines(*this, &name); }
void Component::stopAllRoutines() { engine().stopRoutines(*this, nullptr); }

void Component::scheduleCall(std::function<void(Component&)> call, float delay, float period) {
  engine().scheduleCall(*this, std::move(call), delay, period);
}

std::string Component::typeName() const {
  const TypeInfo* info = engine().registry().typeOf(*this);
  return info ? info->name : "Component";
}

}  // namespace engine
