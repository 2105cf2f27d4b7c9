// Taps reach the topmost button under the point; presses, drags and releases reach their handler.
#include <gtest/gtest.h>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiScreen.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Sends taps and pointer events through the UI screen and notes who hears them. Two kinds of
// listener are used: buttons, whose clicks are listed by name, and this handler, which keeps each
// press, drag and release with its x position and x movement. The fixture supplies one canvas and
// builds buttons at given screen places, and the tests then change order, flags or parents and tap
// again. Events are handled at once, so no frames are stepped.
struct DragArea : Component, PointerHandler {
  std::vector<std::string> heard;
  void onPointerDown(const PointerEvent& e) override { note("down", e); }
  void onDrag(const PointerEvent& e) override { note("drag", e); }
  void onPointerUp(const PointerEvent& e) override { note("up", e); }
  void note(const char* what, const PointerEvent& e) {
    heard.push_back(std::string(what) + " " + std::to_string(int(e.position.x)) + " " +
                    std::to_string(int(e.delta.x)));
  }
};

class UiRouting : public ::testing::Test {
 protected:
  UiRouting() {
    registerEngine(h.engine().registry());
    canvas.add<Canvas>();
  }
  // A button whose clicks are counted under its name; `rect` is x, y, width, height from the bottom left.
  SceneObject& button(const std::string& name, ScreenRect r, SceneObject* parent = nullptr) {
    SceneObject& o = h.engine().createObject(name, parent ? parent : &canvas);
    auto& rt = o.add<RectTransform>();
    // With anchors and pivot at zero, a position is simply the distance from the parent's bottom
    // left corner.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    // Nested buttons are given in screen pixels too, so the parent's corner is taken off: Inner at
    // 150 inside Front at 100 gets a position of 50.
    if (parent)
      rt.anchoredPosition = {r.x - parent->get<RectTransform>()->screenRect().x,
                             r.y - parent->get<RectTransform>()->screenRect().y};
    // Added before the button's listener, which is registered with this image.
    o.add<Image>();
    // The name is captured by value because the listener outlives this call.
    o.add<Button>().addListener(*o.get<Image>(), [this, name] { clicks.push_back(name); });
    return o;
  }
  std::string tapAt(float x, float y) {
    clicks.clear();
    UiScreen::of(h.engine()).tap({x, y});
    // A tap heard by two buttons shows up as "several" instead of passing as the first one.
    return clicks.empty() ? "none" : clicks.size() == 1 ? clicks[0] : "several";
  }

  harness::Harness h;
  SceneObject& canvas = h.engine().createObject("Canvas");
  std::vector<std::string> clicks;
};

}  // namespace

TEST_F(UiRouting, TapReachesTheTopmostInteractableButton) {
  button("Back", {0, 0, 400, 400});
  SceneObject& front = button("Front", {100, 100, 200, 200});  // a later sibling: drawn over Back
  button("Inner", {150, 150, 50, 50}, &front);                 // a child: drawn over its parent
  SceneObject& locked = button("Locked", {300, 300, 50, 50});
  // A button that is not interactable still covers what lies under it, so the tap at (310, 310)
  // ends there.
  locked.get<Button>()->interactable = false;
  SceneObject& hidden = button("Hidden", {0, 0, 50, 50});
  hidden.setActive(false);
  SceneObject& ghost = button("Ghost", {350, 0, 50, 50});
  // With both its button and its image switched off, nothing of Ghost stops a tap, and Back gets
  // it.
  ghost.get<Button>()->setEnabled(false);
  ghost.get<Image>()->setEnabled(false);
  SceneObject& label = h.engine().createObject("Label", &front);  // labels let taps through
  label.add<RectTransform>().sizeDelta = {1000, 1000};
  label.add<Text>();

  struct Case {
    float x, y;
    const char* want;
  } cases[] = {
      {10, 390, "Back"}, {120, 120, "Front"}, {160, 160, "Inner"}, {310, 310, "none"},  // Locked blocks Back
      {10, 10, "Back"},  {360, 10, "Back"},   {500, 500, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(tapAt(c.x, c.y), c.want) << c.x << ", " << c.y;

  label.get<Text>()->raycastTarget = true;  // now it covers Inner and hands the tap to its own button
  // A tap on something without a button goes up through its parents. The label is a child of
  // Front, so Front gets it, not its sibling Inner.
  EXPECT_EQ(tapAt(160, 160), "Front");
}

TEST_F(UiRouting, PanelsBlockAndCanvasesStackBySortOrder) {
  button("Play", {0, 0, 100, 100});
  SceneObject& overlay = h.engine().createObject("Overlay");
  overlay.add<Canvas>().sortOrder = -1;
  // The helper makes the button under the fixture's canvas; moving it with false keeps its local
  // placement, so it covers the same pixels as Play.
  button("Under", {0, 0, 100, 100}, nullptr).transform.setParent(&overlay, false);
  EXPECT_EQ(tapAt(50, 50), "Play");  // the overlay canvas is drawn first
  overlay.get<Canvas>()->sortOrder = 1;
  EXPECT_EQ(tapAt(50, 50), "Under");

  SceneObject& popup = h.engine().createObject("Popup", &overlay);
  popup.add<RectTransform>().sizeDelta = {5000, 5000};
  popup.add<Image>();
  // An image with no button above it swallows the tap, until it stops being a raycast target.
  EXPECT_EQ(tapAt(50, 50), "none");
  popup.get<Image>()->raycastTarget = false;
  EXPECT_EQ(tapAt(50, 50), "Under");
}

TEST_F(UiRouting, PressDragAndReleaseStayWithTheHandlerPressedOn) {
  SceneObject& area = h.engine().createObject("Area", &canvas);
  auto& rt = area.add<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  rt.sizeDelta = {100, 100};
  DragArea& drag = area.add<DragArea>();
  SceneObject& swipe = h.engine().createObject("Swipe");
  DragArea& everywhere = swipe.add<DragArea>();
  auto& ui = UiScreen::of(h.engine());
  // A global handler needs no rect and hears events wherever they happen.
  ui.addGlobalHandler(everywhere);

  ui.pointerDown(1, {10, 10});
  ui.pointerDrag(1, {150, 10});  // leaves the area: still its drag
  ui.pointerUp(1, {170, 10});
  ui.pointerDown(2, {500, 500});  // outside: only the global handler hears it
  ui.pointerUp(2, {500, 500});
  // Movement is counted from the pointer's previous event: 150 - 10 = 140, then 170 - 150 = 20.
  EXPECT_EQ(drag.heard, (std::vector<std::string>{"down 10 0", "drag 150 140", "up 170 20"}));
  // Three events of pointer 1, which the area's own handling did not keep from it, and two of
  // pointer 2.
  EXPECT_EQ(everywhere.heard.size(), 5u);

  // Handlers on inactive objects hear nothing, the global one included, so both counts stay as
  // they were.
  area.setActive(false);
  swipe.setActive(false);
  ui.pointerDown(1, {10, 10});
  ui.pointerUp(1, {10, 10});
  EXPECT_EQ(drag.heard.size(), 3u);
  EXPECT_EQ(everywhere.heard.size(), 5u);
}

TEST_F(UiRouting, ClickNeedsTheReleaseOverTheButton) {
  button("Play", {0, 0, 100, 100});
  auto& ui = UiScreen::of(h.engine());
  ui.pointerDown(0, {50, 50});
  ui.pointerUp(0, {300, 50});
  EXPECT_TRUE(clicks.empty());
  ui.pointerDown(0, {50, 50});
  // Leaving the button during the press does no harm; what counts is that press and release are
  // both over it.
  ui.pointerDrag(0, {300, 50});
  ui.pointerUp(0, {60, 50});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}
