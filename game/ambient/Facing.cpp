// Objects that keep facing something.
#include "game/ambient/Facing.h"

#include "platform/engine/Registry.h"

namespace game {

void lookAt::getTransform(engine::SceneObject* t) {
  // A single turn, not a lasting aim: the caller must call again when the object moves. Null
  // leaves the rotation as it is.
  if (t) transform().lookAt(t->transform.position());
}

void lookAt::describe(engine::Describe<lookAt>& d) { d.op("getTransform", &lookAt::getTransform); }

void CameraTarget::onLateUpdate() {
  // The position is read afresh each frame, so a moving target is followed.
  if (check_(*this, m_TargetOffset, "m_TargetOffset"))
    transform().lookAt(m_TargetOffset->transform.position());
}

void CameraTarget::describe(engine::Describe<CameraTarget>& d) {
  d.field("m_TargetOffset", &CameraTarget::m_TargetOffset).required();
}

}  // namespace game
