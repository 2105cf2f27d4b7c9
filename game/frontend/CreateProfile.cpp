// The swipe pages' drag, snap and page counting.
#include "game/frontend/CreateProfile.h"

#include <cmath>

#include "game/core/SoundManager.h"
#include "game/frontend/ScreenActions.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/touch/TouchControls.h"

namespace game {

namespace {
// Turns pointer drags into page changes and glides the strip to the chosen page. Each update first
// advances a running snap, then lets a held drag override the strip's position, then places,
// scales and fades the pages. A drag beyond the threshold is committed once per press, while the
// pointer may still be down, by OnSwipeComplete. That method sets the target in lerpPage and
// restarts lerpTimer, which is how a snap begins. The page in the middle follows from pageCount
// and side together, so the two must change as a pair.
constexpr float kSnapTime = 0.333f;
// A press starts a swipe only inside this band of the screen height (y grows upwards), so the
// buttons along the top and bottom edges stay plain buttons.
constexpr float kBandBottom = 0.0173f;
constexpr float kBandTop = 0.911f;

// The share t is not clamped: above 1 the result overshoots, so lerp(0, 100, 1.2) gives 120.
float lerp(float from, float to, float t) { return from + (to - from) * t; }
}  // namespace

void CreateProfile::onCreate() {
  // This has to come before pageStep is used; without a window the width already in the field
  // applies.
  if (cartoonWindow) wide = cartoonWindow->rect().width;
  // With a width of 400 and a spacing of 30, page 1 starts at 430 and page 2 at 860.
  for (std::size_t i = 1; i < introImages.size(); ++i)
    if (introImages[i]) introImages[i]->anchoredPosition.x = pageStep() * static_cast<float>(i);
  startWelcomeScreen = true;
  // With pageCount at 1 this makes page 0 the middle one. OnSwipeComplete compares side with
  // "right" by name, so an empty string would count a backward swipe as one step instead of two.
  side = "right";
}

void CreateProfile::onUpdate() {
  if (!startWelcomeScreen) return;
  lerpTimer += time().deltaTime;
  if (lerpTimer < kSnapTime) {
    // The timer times 3 stays below 1 within the snap time, so the strip can't overshoot. The
    // start moves along each frame: at 0.1 s the strip covers 0.3 of the distance still left. The
    // target is negated because showing a later page means moving the strip left.
    lastScreenPosition = lerp(lastScreenPosition, -lerpPage, lerpTimer * 3);
    screenPosition = lastScreenPosition;
  }
  readPointer();
  layOut();
}

void CreateProfile::readPointer() {
  const touch::TouchControls* touch = touch::controls(engine());
  if (!touch) return;
  engine::Vec2 at = touch->pointerPosition();
  float height = engine::UiScreen::sizeOf(engine()).y;
  if (touch->pointerDown() && at.y > kBandBottom * height && at.y < kBandTop * height) {
    canSwipe = true;
    mousePositionStartX = at.x;
    frontend::playSound(&SoundManager::ModeSelection);
  }
  // The frame of the press counts as held, even for a press and release within one frame.
  if ((touch->pointerHeld() || touch->pointerDown()) && canSwipe) {
    mousePositionEndX = at.x;
    dragAmount = mousePositionEndX - mousePositionStartX;
    screenPosition = dragAmount + lastScreenPosition;
  }
  float threshold = static_cast<float>(swipeThrustHold);
  if (std::abs(dragAmount) > threshold && canSwipe) {
    // Clearing this ends the swipe for the press, so a long drag still turns a single page.
    canSwipe = false;
    // The snap then starts from where the finger left the strip, without a jump.
    lastScreenPosition = screenPosition;
    int pages = static_cast<int>(introImages.size());
    if (pageCount < pages || (pageCount == pages && dragAmount > 0))
      OnSwipeComplete();
    else if (pageCount == pages)
      lerpTimer = 0;  // the last page springs back
  }
  // A short drag leaves lerpPage as it was, so the restarted snap returns to the same page.
  if (touch->pointerUp() && std::abs(dragAmount) < threshold) lerpTimer = 0;
}

void CreateProfile::OnSwipeComplete() {
  lastScreenPosition = screenPosition;
  float threshold = static_cast<float>(swipeThrustHold);
  if (dragAmount > 0) {
    if (std::abs(dragAmount) <= threshold) {
      lerpTimer = 0;
      return;
    }
    // Zero means that page 0 is in the middle with side "left", so there is no page before it.
    if (pageCount == 0) {
      lerpTimer = 0;
      lerpPage = 0;
      return;
    }
    // Coming from "right" takes two steps because the meaning of the count changes too: 3 on the
    // right shows page 2, and 1 on the left shows page 1.
    if (side == "right") --pageCount;
    --pageCount;
    side = "left";
    // From the opening state, 1 on the right, the two steps give -1, and the clamp keeps page 0 in
    // the middle.
    if (pageCount < 0) pageCount = 0;
    lerpTimer = 0;
    lerpPage = pageStep() * static_cast<float>(pageCount);
  } else if (dragAmount < 0) {
    if (std::abs(dragAmount) <= threshold) {
      lerpTimer = 0;
      return;
    }
    if (side == "left") ++pageCount;
    // The target is computed between the two increments, when pageCount is the index of the new
    // page: 1 on the left becomes 2, the target is page 2, and the count ends at 3 on the right.
    lerpPage = pageStep() * static_cast<float>(pageCount);
    ++pageCount;
    side = "right";
    lerpTimer = 0;
  }
}

void CreateProfile::layOut() {
  float step = 5 * time().deltaTime;
  for (std::size_t i = 0; i < introImages.size(); ++i) {
    engine::RectTransform* page = introImages[i].get();
    // An empty entry is skipped but still takes up its place in the strip.
    if (!page) continue;
    page->anchoredPosition.x = screenPosition + pageStep() * static_cast<float>(i);
    bool middle = static_cast<int>(i) == middlePage();
    float target = middle ? 1.2f : 0.7f;
    engine::Transform& t = page->transform();
    engine::Vec3 s = t.localScale();
    // Size closes a share of the gap per frame, 0.1 of it at 0.02 s, while the opacity below
    // switches at once.
    t.setLocalScale({lerp(s.x, target, step), lerp(s.y, target, step), lerp(s.z, target, step)});
    if (auto* image = page->get<engine::Image>()) image->color.a = middle ? 1.0f : 0.5f;
  }
}

void CreateProfile::describe(engine::Describe<CreateProfile>& d) {
  using C = CreateProfile;
  d.field("window", &C::window)
      .field("startWelcomeScreen", &C::startWelcomeScreen)
      .field("introImages", &C::introImages)
      .field("wide", &C::wide)
      .field("mousePositionStartX", &C::mousePositionStartX)
      .field("mousePositionEndX", &C::mousePositionEndX)
      .field("dragAmount", &C::dragAmount)
      .field("screenPosition", &C::screenPosition)
      .field("lastScreenPosition", &C::lastScreenPosition)
      .field("lerpTimer", &C::lerpTimer)
      .field("lerpPage", &C::lerpPage)
      .field("pageCount", &C::pageCount)
      .field("side", &C::side)
      .field("swipeThrustHold", &C::swipeThrustHold)
      .field("spaceBetweenProfileImages", &C::spaceBetweenProfileImages)
      .field("canSwipe", &C::canSwipe)
      .field("cartoonWindow", &C::cartoonWindow)
      .field("userPic", &C::userPic);
}

}  // namespace game
