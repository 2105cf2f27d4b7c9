// Drawing the UI elements by what their components hold.
#include "platform/desktop/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/adsdk/AdNetworks.h"
#include "platform/adsdk/BannerClient.h"
#include "platform/desktop/GlTexture.h"
#include "platform/engine/Saturate.h"
#include "platform/engine/render/ArtLibrary.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/ScopeOverlay.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/Crosshair.h"
#include "platform/touch/LookArea.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/TouchButton.h"

namespace desktop {

namespace {

using engine::Color;
using engine::ScreenRect;

// A button that can't be pressed shows greyed out, as players expect.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// Both faces are white and differ in opacity alone, so a held button (0.45) stands out from one at
// rest (0.22), and the stick's knob from its base.
constexpr Color kControlFace{1, 1, 1, 0.22f};
constexpr Color kControlHeld{1, 1, 1, 0.45f};
constexpr Color kTrack{0, 0, 0, 0.35f};
constexpr Color kFill{0.92f, 0.92f, 0.92f, 0.9f};

// Multiplies alpha too: white at alpha 0.5 times kDisabledTint gives 0.78 grey at alpha 0.25.
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The fraction is taken off each side, measured on that axis: 200 × 40 with 0.06 loses 12 left and
// right and 2.4 top and bottom, leaving 176 × 35.2.
ScreenRect inset(const ScreenRect& r, float fraction) {
  float dx = r.width * fraction, dy = r.height * fraction;
  return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

constexpr int kLensSize = 256;  // texels across the scope's window
constexpr const char* kCloseIcon = "\uE5CD";

// Null both for a missing component and for a disabled one, so callers need a single test.
template <class T>
const T* enabledOn(const engine::SceneObject& o) {
  const T* c = o.get<T>();
  return c && c->enabled() ? c : nullptr;
}

// An on-screen control, or a part of one (its label, its icon).
bool partOfTouchControl(const engine::SceneObject& o) {
  // Starts at the object itself and climbs to the root, so a label nested deep in a button still
  // counts. The enabled state isn't looked at here.
  for (const engine::SceneObject* at = &o; at; at = at->parent())
    if (at->get<touch::TouchButton>() || at->get<touch::MoveStick>() || at->get<touch::LookArea>()) return true;
  return false;
}

// An S-curve from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, since their
// distance is the divisor.
float smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

// Needs a current GL context, because the lens texture is made here.
UiDrawer::UiDrawer(const std::filesystem::path& fontFile) : atlas_(fontFile) {
  // The scope's window: clear in the middle, darkening towards the rim, solid past it.
  std::vector<unsigned char> lens(kLensSize * kLensSize);
  for (int y = 0; y < kLensSize; ++y)
    for (int x = 0; x < kLensSize; ++x) {
      // Texel centres are mapped to -1..1 with the lens's middle at 0: x = 0 gives about -0.998
      // and x = 255 about 0.998.
      float dx = (static_cast<float>(x) + 0.5f) / kLensSize * 2 - 1;
      float dy = (static_cast<float>(y) + 0.5f) / kLensSize * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      // The larger of two ramps: a soft shade rising to 0.55 between radius 0.6 and 0.98, and a
      // hard rim reaching 1 at radius 1. At r = 0.79 the soft ramp is half way, so cover is 0.275
      // and the byte 70. The corners lie past radius 1 and come out solid.
      float cover = std::max(smooth(0.97f, 1.0f, r), 0.55f * smooth(0.6f, 0.98f, r));
      lens[static_cast<std::size_t>(y * kLensSize + x)] = static_cast<unsigned char>(255 * cover);
    }
  glGenTextures(1, &lens_);
  glBindTexture(GL_TEXTURE_2D, lens_);
  // Rows are one byte per texel without padding, which alignment 1 describes whatever kLensSize
  // is.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kLensSize, kLensSize, 0, GL_RED, GL_UNSIGNED_BYTE, lens.data());
  // GL's default minifying filter expects mipmaps. This texture has a single level and would be
  // incomplete with it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  sprites_.reserve(64);
}

UiDrawer::~UiDrawer() {
  glDeleteTextures(1, &lens_);
  for (auto& [name, texture] : sprites_)
    if (texture) glDeleteTextures(1, &texture);
}

// Compares the texture alone, not `picture`, so a given texture must be used with the same flag
// each time: false for the atlas and the lens, true for sprites.
void UiDrawer::useTexture(GLuint texture, bool picture, QuadBatch& batch) {
  if (texture == texture_) return;
  // The quads gathered so far belong to the old texture and have to go out before begin() sets the
  // new one.
  batch.flush();
  texture_ = texture;
  batch.begin(screen_, texture ? texture : atlas_.texture(), picture);
}

// Caches by name, failures included: a picture that gave 0 is not looked up again on the next
// frame, and its element keeps its plain box.
GLuint UiDrawer::sprite(engine::Engine& engine, const std::string& name) {
  if (auto found = sprites_.find(name); found != sprites_.end()) return found->second;
  GLuint texture = 0;
  if (engine::ArtLibrary* art = engine::ArtLibrary::of(engine))
    if (auto picture = art->texture(engine::ArtLibrary::spritePath(name), engine.log())) texture = uploadTexture(*picture, false);
  sprites_.emplace(name, texture);
  return texture;
}

// Coordinates run upwards from the bottom left, so this is the top right corner: in a 1280 × 720
// layout the box starts at (1200, 640).
ScreenRect UiDrawer::adCloseBox(int width, int height) {
  const float side = 64, margin = 16;
  return {static_cast<float>(width) - side - margin, static_cast<float>(height) - side - margin, side, side};
}

// A picture turned about its middle by its object's roll, counter-clockwise as the roll grows.
void UiDrawer::turned(const ScreenRect& r, float roll, Color color, QuadBatch& batch) {
  float a = roll * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
  engine::Vec2 c = r.center();
  auto corner = [&](float dx, float dy) {
    return engine::Vec3{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs, 0};
  };
  float hw = r.width / 2, hh = r.height / 2;
  batch.add(corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh), color);
}

// Three columns and three rows: the corners at `border` pixels, the edges stretched one way, the
// middle both ways; the picture's outer quarter is its border.
void UiDrawer::nineSlice(const ScreenRect& r, float border, Color color, QuadBatch& batch) {
  float b = std::min({border, r.width / 2, r.height / 2});
  const float xs[] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
  const float ys[] = {r.y + r.height, r.y + r.height - b, r.y + b, r.y};  // top down, as the picture's rows
  const float uvs[] = {0, 0.25f, 0.75f, 1};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] <= xs[col] || ys[row] <= ys[row + 1]) continue;
      batch.rect(xs[col], ys[row + 1], xs[col + 1], ys[row], color, {uvs[col], uvs[row], uvs[col + 1], uvs[row + 1]});
    }
}

// Plain boxes sample the atlas's solid spot, so boxes and text share one texture and mix in a
// batch without a flush between them.
void UiDrawer::box(const ScreenRect& r, Color color, QuadBatch& batch) {
  if (color.a <= 0) return;
  useTexture(0, false, batch);
  batch.rect(r.x, r.y, r.x + r.width, r.y + r.height, color, atlas_.solid());
}

void UiDrawer::label(std::string_view text, const engine::UiFrame& frame, const TextStyle& style,
                     QuadBatch& batch) {
  useTexture(0, false, batch);
  atlas_.draw(text, frame, style, batch);
}

void UiDrawer::scope(const ScreenRect& screen, const engine::ScopeOverlay& o, QuadBatch& batch) {
  float d = screen.height * std::max(o.size, 0.05f);
  engine::Vec2 c = screen.center();
  float x0 = c.x - d / 2, x1 = c.x + d / 2, y0 = c.y - d / 2, y1 = c.y + d / 2;
  float right = screen.x + screen.width, top = screen.y + screen.height;
  box({screen.x, screen.y, x0 - screen.x, screen.height}, o.color, batch);
  box({x1, screen.y, right - x1, screen.height}, o.color, batch);
  box({x0, screen.y, d, y0 - screen.y}, o.color, batch);
  box({x0, y1, d, top - y1}, o.color, batch);
  useTexture(lens_, false, batch);
  batch.rect(x0, y0, x1, y1, o.color);
  // Fine lines through the middle, heavy posts from the rim inwards, each on a rim of the opposite
  // lightness: a dark reticle reads on a black street, a bright one on a lit window.
  float w = std::max(o.reticleWidth, 1.0f), gap = d * o.centreGap, post = d * 0.3f;
  const Color& ink = o.reticleColor;
  float light = 0.2126f * ink.r + 0.7152f * ink.g + 0.0722f * ink.b;
  Color rim = light < 0.5f ? Color{0.9f, 0.9f, 0.85f, ink.a * 0.75f} : Color{0, 0, 0, ink.a * 0.75f};
  const ScreenRect lines[] = {{x0, c.y - w / 2, d / 2 - gap, w},        {c.x + gap, c.y - w / 2, d / 2 - gap, w},
                              {c.x - w / 2, c.y + gap, w, d / 2 - gap}, {c.x - w / 2, y0, w, d / 2 - gap},
                              {x0, c.y - w * 1.5f, post, w * 3},        {x1 - post, c.y - w * 1.5f, post, w * 3},
                              {c.x - w * 1.5f, y0, w * 3, post}};
  for (const ScreenRect& l : lines) box({l.x - 1, l.y - 1, l.width + 2, l.height + 2}, rim, batch);
  for (const ScreenRect& l : lines) box(l, ink, batch);
}

void UiDrawer::crosshair(const ScreenRect& r, const kit::Crosshair& ch, QuadBatch& batch) {
  engine::Vec2 c = r.center();
  float open = ch.opening(), len = ch.length, t = std::max(ch.thickness, 1.0f);
  // `grow` widens every arm on all four sides. With opening 10, length 8 and thickness 2, the
  // right arm spans 10 to 18 from the centre, and 9 to 19 when grown by 1.
  auto arms = [&](float grow, Color colour) {
    box({c.x + open - grow, c.y - t / 2 - grow, len + 2 * grow, t + 2 * grow}, colour, batch);
    box({c.x - open - len - grow, c.y - t / 2 - grow, len + 2 * grow, t + 2 * grow}, colour, batch);
    box({c.x - t / 2 - grow, c.y + open - grow, t + 2 * grow, len + 2 * grow}, colour, batch);
    box({c.x - t / 2 - grow, c.y - open - len - grow, t + 2 * grow, len + 2 * grow}, colour, batch);
  };
  // A dark rim keeps the arms readable on a bright sky.
  arms(1, {0, 0, 0, ch.color.a * 0.45f});
  // Drawn second, so it covers the rim's middle and leaves one unit of dark around each arm.
  arms(0, ch.color);
}

// The frame lies wholly outside `r`. The horizontal strips reach past both ends to fill the
// corners, which the vertical ones leave out.
void UiDrawer::outline(const ScreenRect& r, QuadBatch& batch) {
  constexpr Color kFocus{1, 0.85f, 0.2f, 1};
  const float w = 4;
  box({r.x - w, r.y - w, r.width + 2 * w, w}, kFocus, batch);
  box({r.x - w, r.y + r.height, r.width + 2 * w, w}, kFocus, batch);
  box({r.x - w, r.y, w, r.height}, kFocus, batch);
  box({r.x + r.width, r.y, w, r.height}, kFocus, batch);
}

void UiDrawer::hint(std::string_view text, int width, QuadBatch& batch) {
  auto w = static_cast<float>(width);
  engine::UiFrame frame;
  frame.placed = true;
  frame.rect = {w * 0.1f, 96, w * 0.8f, 40};
  box(frame.rect, {0, 0, 0, 0.55f}, batch);
  label(text, frame, {18, engine::TextAlign::Center, {1, 1, 1, 0.95f}}, batch);
}

void UiDrawer::element(engine::Engine& engine, const UiElement& e, QuadBatch& batch) {
  if (!e.frame.placed) return;
  const engine::SceneObject& o = *e.object;
  if (hideTouch_ && partOfTouchControl(o)) return;
  ScreenRect r = e.frame.onScreen();
  const engine::Button* button = o.get<engine::Button>();
  const engine::Image* image = enabledOn<engine::Image>(o);
  const auto* touchButton = enabledOn<touch::TouchButton>(o);
  if (image) {
    Color c = button && !button->interactable ? times(image->color, kDisabledTint) : image->color;
    // A control under a finger lights up.
    if (touchButton && touchButton->isDown()) c.a = std::min(1.0f, c.a * 1.6f + 0.15f);
    float fill = engine::clamp01(image->fillAmount);
    float roll = o.transform.eulerAngles().z;
    if (GLuint picture = image->sprite.empty() ? 0 : sprite(engine, image->sprite)) {
      useTexture(picture, true, batch);
      bool upright = std::abs(std::remainder(roll, 360.0f)) < 0.01f;
      UvRect uv{image->uvMin.x, image->uvMin.y, image->uvMin.x + (image->uvMax.x - image->uvMin.x) * fill,
                image->uvMax.y};
      if (c.a > 0 && upright && image->slice > 0)
        nineSlice({r.x, r.y, r.width * fill, r.height}, image->slice, c, batch);
      else if (c.a > 0 && upright)
        batch.rect(r.x, r.y, r.x + r.width * fill, r.y + r.height, c, uv);
      if (c.a > 0 && !upright) turned(r, roll, c, batch);
    } else {
      box({r.x, r.y, r.width * fill, r.height}, c, batch);
    }
  }
  if (const auto* overlay = enabledOn<engine::ScopeOverlay>(o))
    scope({0, 0, static_cast<float>(width_), static_cast<float>(height_)}, *overlay, batch);
  if (const auto* cross = enabledOn<kit::Crosshair>(o)) crosshair(r, *cross, batch);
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
    TextStyle style{engine::toInt(e.frame.rect.height * 0.5f), engine::TextAlign::Left,
                    dark ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.1f, 1}};
    label(scratch_, padded, style, batch);
  }
  if (const auto* text = enabledOn<engine::Text>(o)) {
    // Light text carries a dark rim and a drop shadow, so it reads on a bright sky as on a dark panel.
    const Color& ink = text->color;
    if (0.2126f * ink.r + 0.7152f * ink.g + 0.0722f * ink.b > 0.5f && ink.a > 0) {
      float drop = std::max(1.5f, static_cast<float>(text->fontSize) * 0.06f);
      float rim = std::max(1.0f, static_cast<float>(text->fontSize) / 28);
      struct Shade {
        engine::Vec2 offset;
        float alpha;
      };
      const Shade shades[] = {{{drop, -drop}, 0.6f}, {{-rim, 0}, 0.5f}, {{rim, 0}, 0.5f}, {{0, rim}, 0.5f}, {{0, -rim}, 0.5f}};
      for (const Shade& s : shades) {
        engine::UiFrame shadow = e.frame;
        shadow.rect.x += s.offset.x;
        shadow.rect.y += s.offset.y;
        label(text->text, shadow, {text->fontSize, text->alignment, {0, 0, 0, s.alpha * ink.a}}, batch);
      }
    }
    label(text->text, e.frame, {text->fontSize, text->alignment, ink}, batch);
  }

  // On-screen controls that the scene gives no image of their own get a plain face.
  if (touchButton && !image) {
    box(r, touchButton->isDown() ? kControlHeld : kControlFace, batch);
    label(
        touch::controlName(touchButton->control), e.frame,
        {engine::toInt(std::min(r.width, r.height) * 0.25f), engine::TextAlign::Center, {1, 1, 1, 0.9f}},
        batch);
  }
  if (const auto* stick = enabledOn<touch::MoveStick>(o)) moveStick(engine, *stick, image, batch);
}

void UiDrawer::moveStick(engine::Engine& engine, const touch::MoveStick& stick, const engine::Image* image,
                         QuadBatch& batch) {
  // The base where the stick is (where the thumb landed), the knob pushed out by the stick's reading.
  ScreenRect base = stick.base();
  float alpha = stick.touched() ? 1.0f : engine::clamp01(stick.opacity);
  engine::Vec2 at = base.center();
  if (const auto* controls = touch::controls(engine); controls && stick.touched())
    at = at + controls->stick() * stick.screenRadius();
  float knob = base.width * 0.45f;
  ScreenRect knobRect{at.x - knob * 0.5f, at.y - knob * 0.5f, knob, knob};
  auto picture = [&](const std::string& name, const ScreenRect& r, Color plain) {
    if (GLuint texture = name.empty() ? 0 : sprite(engine, name)) {
      useTexture(texture, true, batch);
      batch.rect(r.x, r.y, r.x + r.width, r.y + r.height, {1, 1, 1, alpha});
    } else {
      box(r, plain, batch);
    }
  };
  if (!image) picture(stick.baseSprite, base, kControlFace);
  picture(stick.knobSprite, knobRect, kControlHeld);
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
  // Anchors not named here are centred across, and in y they rest on the bottom edge. A 320 × 50
  // banner at TopRight of 1280 × 720 starts at (960, 670).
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
    label("Ad", frame, {18, engine::TextAlign::Center, {0.3f, 0.3f, 0.3f, 1}}, batch);
  }
  const adsdk::ShownAd* ad = networks->overlay().top();
  if (!ad) return;
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  box({0, 0, w, h}, {0.03f, 0.03f, 0.06f, 0.96f}, batch);
  engine::UiFrame frame;
  frame.placed = true;
  frame.rect = {0, h * 0.5f, w, h * 0.2f};
  label("Advertisement", frame, {40, engine::TextAlign::Center, {1, 1, 1, 1}}, batch);
  // The caption tells the player what kind of ad it is; which network serves it stays in the log.
  scratch_.assign("Sponsored \xC2\xB7 ");
  scratch_.append(adsdk::kindName(ad->kind));
  frame.rect = {0, h * 0.38f, w, h * 0.1f};
  label(scratch_, frame, {24, engine::TextAlign::Center, {0.8f, 0.8f, 0.85f, 1}}, batch);
  ScreenRect close = adCloseBox(width, height);
  box(close, {0.3f, 0.3f, 0.34f, 1}, batch);
  frame.rect = close;
  label(kCloseIcon, frame, {36, engine::TextAlign::Center, {1, 1, 1, 1}}, batch);
}

// Only the viewport is in window pixels; all else is in layout units, which the projection
// stretches: a 1280 × 720 layout in a 2560 × 1440 window gives two pixels per unit.
void UiDrawer::draw(engine::Engine& engine, Sizes sizes, QuadBatch& batch, const Options& options) {
  glViewport(0, 0, sizes.width, sizes.height);
  const int width = sizes.layoutWidth, height = sizes.layoutHeight;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one so that the target's coverage adds up: 0.5 over an
  // opaque pixel stays 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  width_ = width;
  height_ = height;
  hideTouch_ = options.hideTouchControls;
  screen_ = screenOrtho(static_cast<float>(width), static_cast<float>(height));
  // Must agree with the begin() below, as useTexture() skips the switch when the two match.
  texture_ = 0;
  batch.begin(screen_, atlas_.texture());
  for (const UiElement& e : walk_.walk(engine)) {
    element(engine, e, batch);
    if (e.object == options.focus && e.frame.placed) outline(e.frame.onScreen(), batch);
  }
  if (!options.hint.empty()) hint(options.hint, width, batch);
  adOverlay(engine, width, height, batch);
  // Sends the quads gathered since the last texture switch, which would otherwise not be drawn.
  batch.flush();
}

}  // namespace desktop
