// Keeps its object's rect on the part of the screen the device leaves to the game.
#include "platform/touch/SafeAreaFrame.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/touch/TouchControls.h"

namespace touch {

void SafeAreaFrame::fit() {
  auto* rect = object().get<engine::RectTransform>();
  if (!rect) rect = &object().add<engine::RectTransform>();
  SafeArea insets;
  if (const TouchControls* c = controls(engine())) insets = c->safeArea();
  // The insets are screen pixels; the rect is in its parent's layout units.
  engine::Vec2 scale = object().parent() ? engine::frameOf(*object().parent()).scale : engine::Vec2{1, 1};
  float sx = scale.x > 0 ? scale.x : 1, sy = scale.y > 0 ? scale.y : 1;
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 0.5f};
  rect->sizeDelta = {-(insets.left + insets.right) / sx, -(insets.top + insets.bottom) / sy};
  rect->anchoredPosition = {(insets.left - insets.right) / (2 * sx), (insets.bottom - insets.top) / (2 * sy)};
}

}  // namespace touch
