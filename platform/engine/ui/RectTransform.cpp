// Laying out a rect in its parent's rect, and climbing to the screen.
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UiScreen.h"

namespace engine {

// Computes where UI elements lie, in layout units and in screen pixels. frameOf climbs to the root
// and comes back down, and frameIn picks the rule for each object on the way: a canvas starts
// afresh, a rect is placed in its parent's, anything else passes the parent's frame on. The rect
// stays unscaled while offset and scale carry the mapping that onScreen applies. Nothing is
// cached, so each query recomputes the whole chain.
ScreenRect UiFrame::onScreen() const {
  float x0 = offset.x + scale.x * rect.x, x1 = offset.x + scale.x * (rect.x + rect.width);
  float y0 = offset.y + scale.y * rect.y, y1 = offset.y + scale.y * (rect.y + rect.height);
  // A negative scale swaps the two ends; taking the minimum and the absolute size keeps the width
  // and height from going negative, as contains() needs.
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

UiFrame RectTransform::place(const UiFrame& parent) const {
  const ScreenRect& p = parent.rect;
  Vec3 local = transform().localPosition();
  Vec3 localScale = transform().localScale();
  auto axis = [](float start, float span, float aMin, float aMax, float pivot, float pos, float size,
                 float& outStart, float& outSize, float& outPivot) {
    // With a parent from 0 to 200, both anchors and the pivot at 0.5, position 10 and size 100: lo
    // and hi are 100, the pivot lands at 110 and the rect starts at 60. With anchors 0 and 1 and
    // size -20 it is 180 wide.
    float lo = start + span * aMin, hi = start + span * aMax;
    outSize = hi - lo + size;
    outPivot = lo + (hi - lo) * pivot + pos;
    outStart = outPivot - outSize * pivot;
  };
  UiFrame f;
  Vec2 q;
  axis(p.x, p.width, anchorMin.x, anchorMax.x, pivot.x, anchoredPosition.x + local.x, sizeDelta.x, f.rect.x,
       f.rect.width, q.x);
  axis(p.y, p.height, anchorMin.y, anchorMax.y, pivot.y, anchoredPosition.y + local.y, sizeDelta.y, f.rect.y,
       f.rect.height, q.y);
  // screen = parent.offset + parent.scale * (q + s * (point - q))
  Vec2 s{localScale.x, localScale.y};
  f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  // Chosen so that the pivot stays put: under an unscaled parent, q = 110 and s = 2 give offset
  // -110, and -110 + 2 * 110 is 110 again.
  f.offset = {parent.offset.x + parent.scale.x * (q.x - s.x * q.x),
              parent.offset.y + parent.scale.y * (q.y - s.y * q.y)};
  f.placed = true;
  return f;
}

ScreenRect RectTransform::rect() const { return frameOf(object()).rect; }
ScreenRect RectTransform::screenRect() const { return frameOf(object()).onScreen(); }

void RectTransform::describe(Describe<RectTransform>& d) {
  d.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

UiFrame screenFrame(const Engine& engine) {
  Vec2 size = UiScreen::sizeOf(engine);
  UiFrame f;
  f.rect = {0, 0, size.x, size.y};
  f.placed = true;
  return f;
}

namespace {

// The screen, scaled so that the canvas's design size fits it.
UiFrame canvasFrame(const Canvas& canvas) {
  UiFrame f = screenFrame(canvas.engine());
  Vec2 design = canvas.designSize;
  if (!(design.x > 0 && design.y > 0 && std::isfinite(design.x) && std::isfinite(design.y))) return f;
  // The smaller ratio lets the whole design fit. A 640x480 design on 1280x720 gives min(2, 1.5) =
  // 1.5, so the layout rect becomes about 853x480 and the wider axis gains room.
  float s = std::min(f.rect.width / design.x, f.rect.height / design.y);
  f.rect.width /= s;
  f.rect.height /= s;
  f.scale = {s, s};
  return f;
}

}  // namespace

UiFrame frameIn(const SceneObject& object, const UiFrame& parent) {
  // Tested before the rect, so an object with both ignores its anchors and its parent's frame.
  if (auto* canvas = object.get<Canvas>()) return canvasFrame(*canvas);
  if (auto* rt = object.get<RectTransform>()) return rt->place(parent);
  UiFrame passed = parent;
  passed.placed = false;
  return passed;
}

UiFrame frameOf(const SceneObject& object) {
  UiFrame parent = object.parent() ? frameOf(*object.parent()) : screenFrame(object.engine());
  return frameIn(object, parent);
}

}  // namespace engine
