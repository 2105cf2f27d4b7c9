// Log lines for references a component needs and does not have.
#include "game/ambient/RefCheck.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace game {

// Logs an empty reference once per field name, remembering the names already reported in told_.
// setActive asks the call operator first, so an empty reference is reported and skipped, never
// dereferenced.
void RefCheck::missing(const engine::Component& owner, const char* field) {
  if (std::find(told_.begin(), told_.end(), field) != told_.end()) return;
  told_.emplace_back(field);
  owner.engine().log().info(owner.typeName() + " on '" + owner.object().name + "': " + field +
                            " is not set; skipping");
}

void RefCheck::setActive(const engine::Component& owner, const engine::Ref<engine::SceneObject>& ref,
                         const char* field, bool active) {
  if ((*this)(owner, ref, field)) ref->setActive(active);
}

}  // namespace game
