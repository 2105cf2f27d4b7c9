// The crosshair following the weapon's aim.
#include "platform/kit/CrosshairPlacer.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/kit/PlayerController.h"

namespace kit {

void CrosshairPlacer::onLateUpdate() {
  if (!player) player = engine().findFirst<PlayerController>();
  auto* rect = get<engine::RectTransform>();
  engine::Camera* cam = engine::Camera::main(engine());
  if (!player || !rect || !cam) return;
  AimLine line = player->lookLine();
  engine::Vec2 screen = engine::UiScreen::sizeOf(engine());
  // The line starts at the camera, so any point along it shows at one place; a line aimed behind
  // the view leaves the crosshair where it was.
  if (auto at = cam->worldToScreen(line.origin + line.direction * distance, screen))
    rect->anchoredPosition = *at - screen * 0.5f;
}

void CrosshairPlacer::describe(engine::Describe<CrosshairPlacer>& d) {
  d.field("player", &CrosshairPlacer::player).field("distance", &CrosshairPlacer::distance);
}

}  // namespace kit
