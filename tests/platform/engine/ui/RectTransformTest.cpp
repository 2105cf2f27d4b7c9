// Rect layout: anchors, pivots, sizes, nesting, the transform's offset and scale, the canvas root.
#include <gtest/gtest.h>

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiScreen.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Lays out rectangles under a canvas and compares their place on screen in pixels, measured from
// the bottom left. The helper adds a rect and sets its five layout fields; the tests then ask for
// screenRect, which works its way through parents, transforms and the canvas. No frame has to pass
// between a change and the query, so a new scale or offset shows in the next call.
RectTransform& rectOn(SceneObject& o, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
  auto& rt = o.add<RectTransform>();
  rt.anchorMin = aMin;
  rt.anchorMax = aMax;
  rt.pivot = pivot;
  rt.anchoredPosition = pos;
  rt.sizeDelta = size;
  return rt;
}

}  // namespace

TEST(RectTransform, AnchorsPivotAndSizeGiveTheScreenRect) {
  struct Case {
    const char* what;
    Vec2 aMin, aMax, pivot, pos, size;
    ScreenRect want;  // inside a parent at (100, 50), 400 x 200
  };
  // A rect's pivot point sits at its anchor plus its position. For the offset row, x is 100 + 0.5
  // * 400 + 10 = 310, less half of the width 40, which gives 290. Where the anchors lie apart,
  // size is added to the stretch between them: 400 - 20 = 380 for the margin row.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 140, 40, 20}},
      {"offset from the centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, -5},
       {40, 20},
       {290, 135, 40, 20}},
      {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {40, 20}, {100, 50, 40, 20}},
      {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20}, {460, 230, 40, 20}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
      {"stretched across the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 30}, {100, 58, 400, 30}},
  };
  for (const Case& c : cases) {
    harness::Harness h;
    SceneObject& canvas = h.engine().createObject("Canvas");
    canvas.add<Canvas>();
    SceneObject& parent = h.engine().createObject("Parent", &canvas);
    // With anchors and pivot all at zero, position and size are taken as they are, which gives the
    // parent rect the table counts on.
    rectOn(parent, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {400, 200});
    SceneObject& child = h.engine().createObject("Child", &parent);
    RectTransform& rt = rectOn(child, c.aMin, c.aMax, c.pivot, c.pos, c.size);
    EXPECT_EQ(rt.screenRect(), c.want) << c.what;
  }
}

TEST(RectTransform, CanvasIsTheWholeScreenAndScalesShrinkAboutThePivot) {
  harness::Harness h;
  UiScreen::of(h.engine()).setSize(800, 600);
  SceneObject& canvas = h.engine().createObject("Canvas");
  canvas.add<Canvas>();
  rectOn(canvas, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10});  // a canvas ignores its own rect
  SceneObject& panel = h.engine().createObject("Panel", &canvas);
  RectTransform& p = rectOn(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  EXPECT_EQ(p.screenRect(), (ScreenRect{0, 0, 800, 600}));

  SceneObject& button = h.engine().createObject("Button", &panel);
  RectTransform& b = rectOn(button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {100, 50});
  panel.transform.setLocalScale({0.5f, 0.5f, 1});  // the panel shrinks about the screen's centre
  // Unscaled, the button's middle is at x = 400 + 100 = 500. Halving the panel about (400, 300)
  // brings it to 450 and the size to 50 x 25, so the left edge is at 425.
  EXPECT_EQ(b.screenRect(), (ScreenRect{425, 287.5f, 50, 25}));
  EXPECT_EQ(b.rect().width, 100);  // the layout size stays unscaled

  button.transform.setLocalPosition({-100, 0, 0});  // moves it in pixels like its anchored position
  // The offset of -100 cancels the anchored 100 before the panel's scale applies, so the button is
  // centred on 400 and starts at 375.
  EXPECT_EQ(b.screenRect(), (ScreenRect{375, 287.5f, 50, 25}));
  // A panel scaled to nothing gives a plain zero width.
  panel.transform.setLocalScale({0, 0, 1});
  EXPECT_EQ(b.screenRect().width, 0);
}

TEST(RectTransform, CanvasWithADesignSizeFitsItToTheScreen) {
  struct Case {
    const char* what;
    int width, height;
    Vec2 design;
    ScreenRect middle, corner;  // a 200 x 100 box 300 px right of the middle; a 40 x 40 box in the top right
  };
  // The scale is the smaller of the two screen-to-design ratios. On 800 x 480 these are 0.625 and
  // 0.667, so the box is 200 * 0.625 = 125 wide and starts at 400 + 300 * 0.625 - 62.5 = 525.
  // Anchors still refer to the real screen edges, which is why the corner box touches the top
  // right in every row. A design size with a side below zero gives the same result as none.
  const Case cases[] = {
      {"at its design size", 1280, 720, {1280, 720}, {840, 310, 200, 100}, {1240, 680, 40, 40}},
      {"a small phone: shrunk by the narrower side", 800, 480, {1280, 720}, {525, 208.75f, 125, 62.5f},
       {775, 455, 25, 25}},
      {"a wide screen: grown by the height, wider than drawn", 2400, 1080, {1280, 720}, {1500, 465, 300, 150},
       {2340, 1020, 60, 60}},
      {"no design size: screen pixels", 800, 480, {0, 0}, {600, 190, 200, 100}, {760, 440, 40, 40}},
      {"a broken design size counts as none", 800, 480, {-5, 720}, {600, 190, 200, 100}, {760, 440, 40, 40}},
  };
  for (const Case& c : cases) {
    harness::Harness h;
    UiScreen::of(h.engine()).setSize(c.width, c.height);
    SceneObject& canvas = h.engine().createObject("Canvas");
    canvas.add<Canvas>().designSize = c.design;
    SceneObject& middle = h.engine().createObject("Middle", &canvas);
    RectTransform& m = rectOn(middle, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {200, 100});
    SceneObject& corner = h.engine().createObject("Corner", &canvas);
    RectTransform& k = rectOn(corner, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 40});
    EXPECT_EQ(m.screenRect(), c.middle) << c.what;
    EXPECT_EQ(k.screenRect(), c.corner) << c.what;
  }
}
