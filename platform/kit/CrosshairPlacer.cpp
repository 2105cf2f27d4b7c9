// The crosshair following the weapon's aim.
#include "platform/kit/CrosshairPlacer.h"

#include "platform/engine/Engine.h"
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
  auto at = cam->worldToScreen(line.origin + line.direction * distance, screen);
  if (!at) return;
  // From the screen into the layout of the crosshair's parent (a canvas with a design size lays out
  // larger or smaller than the screen), then from the crosshair's anchor there.
  const engine::SceneObject* parent = object().parent();
  engine::UiFrame frame = parent ? engine::frameOf(*parent) : engine::screenFrame(engine());
  if (frame.scale.x == 0 || frame.scale.y == 0) return;  // a panel shrunk to nothing shows no crosshair
  engine::Vec2 layout{(at->x - frame.offset.x) / frame.scale.x, (at->y - frame.offset.y) / frame.scale.y};
  engine::Vec2 anchor{frame.rect.x + frame.rect.width * rect->anchorMin.x,
                      frame.rect.y + frame.rect.height * rect->anchorMin.y};
  rect->anchoredPosition = layout - anchor;
}

void CrosshairPlacer::describe(engine::Describe<CrosshairPlacer>& d) {
  d.field("player", &CrosshairPlacer::player).field("distance", &CrosshairPlacer::distance);
}

}  // namespace kit
