// Tells once per component and field that a reference the component needs is not there.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace game {

// A component keeps one as a member and asks it before each step that needs a reference: the
// step is skipped while the reference is empty, and the log hears about it only the first time.
class RefCheck {
 public:
  RefCheck() = default;
  // A copy of the component has told nothing yet.
  RefCheck(const RefCheck&) {}
  RefCheck& operator=(const RefCheck&) { return *this; }

  template <class R>
  bool operator()(const engine::Component& owner, const R& ref, const char* field) {
    if (static_cast<bool>(ref)) return true;
    missing(owner, field);
    return false;
  }
  // Shows or hides the object the field refers to, when there is one.
  void setActive(const engine::Component& owner, const engine::Ref<engine::SceneObject>& ref,
                 const char* field, bool active);

 private:
  void missing(const engine::Component& owner, const char* field);
  std::vector<std::string> told_;
};

}  // namespace game
