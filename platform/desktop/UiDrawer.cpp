// Drawing the UI elements by what their components hold.
#include "platform/desktop/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/adsdk/AdNetworks.h"
#include "platform/adsdk/BannerClient.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/touch/LookArea.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/TouchButton.h"

namespace desktop {

namespace {

using engine::Color;
using engine::ScreenRect;

// A button that can't be pressed shows greyed out, as players expect.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
constexpr Color kControlFace{1, 1, 1, 0.22f};
constexpr Color kControlHeld{1, 1, 1, 0.45f};
constexpr Color kTrack{0, 0, 0, 0.35f};
constexpr Color kFill{0.92f, 0.92f, 0.92f, 0.9f};

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

ScreenRect inset(const ScreenRect& r, float fraction) {
  float dx = r.width * fraction, dy = r.height * fraction;
  return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

template <class T>
const T* enabledOn(const engine::SceneObject& o) {
  const T* c = o.get<T>();
  return c && c->enabled() ? c : nullptr;
}

}  // namespace

ScreenRect UiDrawer::adCloseBox(int width, int height) {
  const float side = 64, margin = 16;
  return {static_cast<float>(width) - side - margin, static_cast<float>(height) - side - margin, side, side};
}

void UiDrawer::box(const ScreenRect& r, Color color, QuadBatch& batch) const {
  if (color.a > 0) batch.rect(r.x, r.y, r.x + r.width, r.y + r.height, color, atlas_.solid());
}

void UiDrawer::element(const engine::Engine& engine, const UiElement& e, QuadBatch& batch) {
  if (!e.frame.placed) return;
  const engine::SceneObject& o = *e.object;
  ScreenRect r = e.frame.onScreen();
  const engine::Button* button = o.get<engine::Button>();
  const engine::Image* image = enabledOn<engine::Image>(o);
  if (image) {
    Color c = button && !button->interactable ? times(image->color, kDisabledTint) : image->color;
    box({r.x, r.y, r.width * engine::clamp01(image->fillAmount), r.height}, c, batch);
  }
  if (const auto* slider = enabledOn<engine::Slider>(o)) {
    float span = slider->maxValue - slider->minValue;
    float t = span > 0 ? engine::clamp01((slider->value - slider->minValue) / span) : 0;
    ScreenRect track{r.x, r.y + r.height * 0.3f, r.width, r.height * 0.4f};
    box(track, kTrack, batch);
    box({track.x, track.y, track.width * t, track.height}, kFill, batch);
    float knob = r.height;
    box({r.x + r.width * t - knob * 0.25f, r.y, knob * 0.5f, knob}, kFill, batch);
  }
  if (const auto* field = enabledOn<engine::InputField>(o)) {
    // Light text on a dark field and dark text on a light one.
    bool dark = !image || (image->color.r + image->color.g + image->color.b) < 1.5f;
    scratch_.assign(field->text);
    if (field->focused && std::fmod(engine.time().unscaledTime, 1.0) < 0.5) scratch_.push_back('|');
    engine::UiFrame padded = e.frame;
    padded.rect = inset(e.frame.rect, 0.06f);
    TextStyle style{static_cast<int>(e.frame.rect.height * 0.5f), engine::TextAlign::Left,
                    dark ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.1f, 1}};
    atlas_.draw(scratch_, padded, style, batch);
  }
  if (const auto* text = enabledOn<engine::Text>(o))
    atlas_.draw(text->text, e.frame, {text->fontSize, text->alignment, text->color}, batch);

  // On-screen controls that the scene gives no image of their own get a plain face.
  if (const auto* control = enabledOn<touch::TouchButton>(o); control && !image) {
    box(r, control->isDown() ? kControlHeld : kControlFace, batch);
    atlas_.draw(
        touch::controlName(control->control), e.frame,
        {static_cast<int>(std::min(r.width, r.height) * 0.25f), engine::TextAlign::Center, {1, 1, 1, 0.9f}},
        batch);
  }
  if (const auto* stick = enabledOn<touch::MoveStick>(o)) {
    if (!image) box(r, kControlFace, batch);
    engine::Vec2 at = r.center();
    if (const auto* controls = touch::controls(engine)) at = at + controls->stick() * stick->radius;
    float knob = std::min(r.width, r.height) * 0.4f;
    box({at.x - knob * 0.5f, at.y - knob * 0.5f, knob, knob}, kControlHeld, batch);
  }
}

ScreenRect UiDrawer::bannerBox(const adsdk::BannerClient& banner, int width, int height) {
  // Sizes in points of the formats; the smart banner spans the screen.
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  engine::Vec2 size = banner.format() == adsdk::BannerFormat::MediumRectangle ? engine::Vec2{300, 250}
                      : banner.format() == adsdk::BannerFormat::IABBanner     ? engine::Vec2{468, 60}
                      : banner.format() == adsdk::BannerFormat::Leaderboard   ? engine::Vec2{728, 90}
                      : banner.format() == adsdk::BannerFormat::SmartBanner   ? engine::Vec2{w, 50}
                                                                              : engine::Vec2{320, 50};
  using A = adsdk::BannerAnchor;
  A a = banner.anchor();
  float x = a == A::TopLeft || a == A::BottomLeft     ? 0
            : a == A::TopRight || a == A::BottomRight ? w - size.x
                                                      : (w - size.x) / 2;
  float y = a == A::Top || a == A::TopLeft || a == A::TopRight ? h - size.y
            : a == A::Center                                   ? (h - size.y) / 2
                                                               : 0;
  return {x, y, size.x, size.y};
}

void UiDrawer::adOverlay(const engine::Engine& engine, int width, int height, QuadBatch& batch) {
  auto* networks = engine.service<adsdk::AdNetworks>();
  if (!networks) return;
  for (const adsdk::BannerClient* banner : networks->banners()) {
    if (!banner->visible()) continue;
    engine::UiFrame frame;
    frame.placed = true;
    frame.rect = bannerBox(*banner, width, height);
    box(frame.rect, {0.92f, 0.92f, 0.88f, 1}, batch);
    atlas_.draw("Ad", frame, {18, engine::TextAlign::Center, {0.3f, 0.3f, 0.3f, 1}}, batch);
  }
  const adsdk::ShownAd* ad = networks->overlay().top();
  if (!ad) return;
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  box({0, 0, w, h}, {0.03f, 0.03f, 0.06f, 0.96f}, batch);
  engine::UiFrame frame;
  frame.placed = true;
  frame.rect = {0, h * 0.5f, w, h * 0.2f};
  atlas_.draw("Advertisement", frame, {40, engine::TextAlign::Center, {1, 1, 1, 1}}, batch);
  scratch_.assign(adsdk::networkName(ad->network));
  scratch_.append(" \xC2\xB7 ");
  scratch_.append(adsdk::kindName(ad->kind));
  frame.rect = {0, h * 0.38f, w, h * 0.1f};
  atlas_.draw(scratch_, frame, {24, engine::TextAlign::Center, {0.8f, 0.8f, 0.85f, 1}}, batch);
  ScreenRect close = adCloseBox(width, height);
  box(close, {0.3f, 0.3f, 0.34f, 1}, batch);
  frame.rect = close;
  atlas_.draw("X", frame, {32, engine::TextAlign::Center, {1, 1, 1, 1}}, batch);
}

void UiDrawer::draw(const engine::Engine& engine, int width, int height, QuadBatch& batch) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch.begin(screenOrtho(static_cast<float>(width), static_cast<float>(height)), atlas_.texture());
  for (const UiElement& e : walk_.walk(engine)) element(engine, e, batch);
  adOverlay(engine, width, height, batch);
  batch.flush();
}

}  // namespace desktop
