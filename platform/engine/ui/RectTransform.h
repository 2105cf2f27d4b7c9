// The rectangle of a UI element: anchors in its parent's rectangle, a pivot, an offset and a size.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// Screen pixels, origin at the bottom left, y up.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  // Edges count as inside.
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Where an element's layout space lands on the screen: screen = offset + scale * layout point.
// Scales of the element and its parents shrink or grow it about each one's pivot.
struct UiFrame {
  ScreenRect rect;  // the element's rectangle in layout space, before any scale
  Vec2 offset;
  Vec2 scale{1, 1};
  bool placed = false;  // false for an object with no rect of its own: it catches no pointer
  ScreenRect onScreen() const;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;     // of the pivot, from the anchors' reference point
  Vec2 sizeDelta{100, 100};  // the size beyond the anchors' span (the size itself when they meet)

  // Laid out within a parent frame; the object's local position (x, y) adds to the anchored
  // position and its local scale (x, y) scales it about its pivot.
  UiFrame place(const UiFrame& parent) const;
  // The layout rectangle, unscaled, in the parent's layout space (its width is the element's width).
  ScreenRect rect() const;
  ScreenRect screenRect() const;

  static void describe(Describe<RectTransform>& d);
};

// The whole screen as the root of every canvas.
UiFrame screenFrame(const Engine& engine);
// The frame of a child laid out in its parent's frame: a canvas restarts at the screen (scaled to
// its design size when it has one), an object without a rect passes its parent's on.
UiFrame frameIn(const SceneObject& object, const UiFrame& parent);
// The object's frame, climbing to its canvas (or to the screen when there is none).
UiFrame frameOf(const SceneObject& object);

}  // namespace engine
