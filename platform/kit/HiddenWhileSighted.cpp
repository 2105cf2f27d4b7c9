// The first-person arms step aside while the player looks down the sights.
#include "platform/kit/HiddenWhileSighted.h"

#include "platform/engine/render/MeshRenderer.h"
#include "platform/kit/AimState.h"
#include "platform/kit/PlayerController.h"

namespace kit {

void HiddenWhileSighted::onLateUpdate() {
  auto* renderer = object().get<engine::MeshRenderer>();
  if (!renderer) return;
  const auto* controller = getInParent<PlayerController>();
  const auto* aim = controller ? controller->object().get<AimState>() : nullptr;
  // A block is not a sight picture: the arms hold it up.
  bool sighted = controller && controller->zoomed && !(aim && aim->blocking);
  if (renderer->enabled() == sighted) renderer->setEnabled(!sighted);
}

}  // namespace kit
