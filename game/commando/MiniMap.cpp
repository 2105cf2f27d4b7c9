// The mini map and its markers.
#include "game/commando/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/ArtLibrary.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kLowest = 0.3f;  // metres: anything lower is kerb or floor, not drawn

// World bounds of one solid, square to the axes. x and z give the rectangle drawn; the height of
// the top sets the painting order, shadow length and roof shade.
struct Footprint {
  Vec3 lo, hi;
};

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

std::vector<engine::Ref<MiniMapMarker>> MiniMapMarker::shown;

void MiniMapMarker::onEnable() { shown.emplace_back(this); }

void MiniMapMarker::onDisable() {
  // Also drops references that have gone empty. The rest keep their order, which decides who gets
  // a dot when there are more markers than dots.
  std::erase_if(shown, [this](const engine::Ref<MiniMapMarker>& m) { return !m || m.get() == this; });
}

void MiniMapMarker::describe(engine::Describe<MiniMapMarker>& d) { d.field("color", &MiniMapMarker::color); }

engine::SceneObject& MiniMap::makeImage(const std::string& name, Color color, Vec2 size) {
  engine::SceneObject& o = engine().createObject(name, &object());
  auto& rect = o.add<engine::RectTransform>();
  rect.sizeDelta = size;
  auto& image = o.add<engine::Image>();
  image.color = color;
  image.raycastTarget = false;
  return o;
}

Vec2 MiniMap::side() const {
  auto* frame = get<engine::RectTransform>();
  return frame ? frame->sizeDelta : Vec2{150, 150};
}

// The result is above zero whatever the fields hold, so callers can divide by it, and it's at most
// the picture's own width.
float MiniMap::shownSize() const {
  return viewSize > 0 && viewSize < worldSize ? viewSize : std::max(worldSize, 1.0f);
}

float MiniMap::metresPerPixel() const { return shownSize() / std::max(side().x, 1.0f); }

// v runs down the picture while z runs north, hence the swapped subtraction. With the centre at 0
// and 220 m across, the point x 55, z 55 gives (0.75, 0.25). Points off the map fall outside 0 to
// 1; nothing is clamped here.
Vec2 MiniMap::pictureUv(Vec3 world) const {
  float size = std::max(worldSize, 1.0f);
  return {(world.x - worldCenter.x) / size + 0.5f, (worldCenter.z - world.z) / size + 0.5f};
}

// The level's own solids are drawn once: its people come and go, its buildings stay. Low solids
// first, then the shadows of the tall ones (to the south-east, longer for taller), then their roofs,
// lighter the taller they are, each with a darker rim.
void MiniMap::drawPicture() {
  std::vector<Footprint> low, tall;
  engine().forEach<engine::BoxCollider>([&](engine::BoxCollider& box) {
    const engine::SceneObject& o = box.object();
    // Whatever hangs under a Rigidbody may move, and the picture is drawn just once, so it's left
    // out along with triggers and hidden boxes.
    if (o.layer != 0 || box.isTrigger || !box.isActiveAndEnabled() || o.getInParent<engine::Rigidbody>()) return;
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    // Bits 0, 1 and 2 of the corner number pick the side in x, y and z: corner 5 is +x, -y, +z. A
    // turned box is drawn as the upright rectangle round it, so a 10 m square turned 45° covers
    // about 14 m each way.
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 c{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
      Vec3 p = o.transform.transformPoint(box.center + engine::scale(box.size, c));
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // The ground itself is the asphalt, not a solid on it.
    if (hi.y <= kLowest || hi.x - lo.x >= worldSize * 0.9f) return;
    (hi.y - lo.y > solidHeight ? tall : low).push_back({lo, hi});
  });
  // Lowest top first, so that where two footprints overlap the higher roof is painted over the
  // lower.
  std::sort(tall.begin(), tall.end(), [](const Footprint& a, const Footprint& b) { return a.hi.y < b.hi.y; });

  const int n = std::clamp(pictureSize, 16, kLargestPicture);
  const float pixelsPerMetre = static_cast<float>(n) / std::max(worldSize, 1.0f);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4);
  // Paints a world rectangle from its north-west to its south-east corner, ignoring height. The
  // shift is in pixels, not metres.
  auto fill = [&](Vec3 lo, Vec3 hi, Vec2 shift, Color color, Color rim) {
    Vec2 a = pictureUv({lo.x, 0, hi.z}), b = pictureUv({hi.x, 0, lo.z});
    // Pixels, held just outside the picture before they become ints: a solid far off it stays off it.
    auto pixel = [&](float v) { return static_cast<int>(std::clamp(v, -2.0f, static_cast<float>(n) + 2)); };
    int x0 = pixel(std::floor(a.x * n + shift.x)), x1 = pixel(std::ceil(b.x * n + shift.x));
    int y0 = pixel(std::floor(a.y * n + shift.y)), y1 = pixel(std::ceil(b.y * n + shift.y));
    // A solid thinner than a pixel still gets one. One that lies off the picture stays off it,
    // since the loops below clip to 0 and n.
    x1 = std::max(x1, x0 + 1);
    y1 = std::max(y1, y0 + 1);
    for (int y = std::max(y0, 0); y < std::min(y1, n); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, n); ++x) {
        // Tested against the unclipped bounds, so a solid running off the picture gets no false
        // rim along the cut.
        bool edge = x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1;
        const Color& c = edge ? rim : color;
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)) * 4];
        // Clamped before the cast: a channel of 1.1 would come to 281 and wrap round to 25, nearly
        // black.
        p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
        p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
        p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
        p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
      }
  };
  Vec3 all{worldSize, 0, worldSize};
  fill(worldCenter - all, worldCenter + all, {}, groundColor, groundColor);
  for (const Footprint& f : low) fill(f.lo, f.hi, {}, coverColor, coverColor);
  Color shadow = scaled(groundColor, 0.55f);
  // All shadows go down before the first roof, or one building's shadow would darken its
  // neighbour's roof.
  for (const Footprint& f : tall) {
    // At 512 pixels for 220 m (about 2.33 a metre), an 8 m top casts 4.7 pixels; from about 10.3 m
    // up the cap of 6 holds.
    float reach = std::min(f.hi.y * 0.25f * pixelsPerMetre, 6.0f);
    fill(f.lo, f.hi, {reach, reach}, shadow, shadow);
  }
  for (const Footprint& f : tall) {
    // A 5 m top gives 0.9 of solidColor; from 15 m up it stays at 1.1.
    Color roof = scaled(solidColor, std::clamp(0.8f + f.hi.y * 0.02f, 0.8f, 1.1f));
    fill(f.lo, f.hi, {}, roof, scaled(roof, 0.6f));
  }
  picture_ = std::make_shared<const engine::Texture>(engine::Texture::withMips(n, n, std::move(rgba)));
  auto* image = get<engine::Image>();
  engine::ArtLibrary* art = engine::ArtLibrary::of(engine());
  if (!image || !art) return;
  // One picture a map: a level started again on the same map finds it there.
  std::string name = "minimap_" + engine().scene().name();
  picture_ = art->addPicture(name, picture_);
  image->sprite = name;
  // White leaves the picture's own colours untinted; the image keeps the opacity it was given.
  image->color = {1, 1, 1, image->color.a};
}

void MiniMap::onStart() {
  drawPicture();
  // A fixed pool, hidden until needed: onLateUpdate hands these dots out afresh each frame and
  // creates none.
  for (int i = 0; i < maxDots; ++i) {
    engine::SceneObject& dot = makeImage("Dot " + std::to_string(i), {}, {dotSize, dotSize});
    dot.get<engine::Image>()->sprite = dotSprite;
    dot.setActive(false);
    dots_.emplace_back(&dot);
  }
  bool arrow = !arrowSprite.empty();
  float playerSize = arrow ? arrowSize : dotSize * 1.5f;
  // Made after the dots, so that it lies on top of them.
  playerDot_ = &makeImage("Player", playerColor, {playerSize, playerSize});
  if (arrow) {
    for (int k = 0; k < kArrowSteps; ++k)
      arrowNames_.push_back(arrowSprite + (k < 10 ? "_0" : "_") + std::to_string(k));
  }
  viewCenter_ = worldCenter;
}

int MiniMap::arrowStep(Vec3 facing) {
  if (facing.x == 0 && facing.z == 0) return 0;
  float degrees = std::atan2(facing.x, facing.z) * 180 / 3.14159265f;  // clockwise from north
  // East is 90°, step 4; west is -90°, step -4, which the next line turns into 12, because % keeps
  // the minus sign.
  int step = static_cast<int>(std::lround(degrees / (360.0f / kArrowSteps)));
  return ((step % kArrowSteps) + kArrowSteps) % kArrowSteps;
}

// The picture changes only when the step does, so a steady frame sets nothing.
void MiniMap::turnArrow() {
  if (arrowNames_.empty() || !player || !playerDot_) return;
  int step = arrowStep(player->transform.forward());
  // shownStep_ starts at -1, which no step equals, so the first call sets a picture.
  if (step == shownStep_) return;
  shownStep_ = step;
  playerDot_->get<engine::Image>()->sprite = arrowNames_[static_cast<std::size_t>(step)];
}

void MiniMap::place(engine::SceneObject& image, Vec3 world) const {
  Vec2 s = side();
  float size = shownSize();
  // With 100 m shown on 150 pixels, a marker 20 m east sits 30 pixels right of the middle. North
  // is positive here, unlike in pictureUv.
  Vec2 at{(world.x - viewCenter_.x) / size * s.x, (world.z - viewCenter_.z) / size * s.y};
  // Past the edge: on the edge, along the line from the middle.
  float over = std::max(std::fabs(at.x) / (s.x * 0.5f), std::fabs(at.y) / (s.y * 0.5f));
  // An offset of (150, 60) on that square is twice too far out, so it becomes (75, 30): same
  // direction, on the edge.
  if (over > 1) at = at * (1 / over);
  image.get<engine::RectTransform>()->anchoredPosition = at;
}

void MiniMap::onLateUpdate() {
  // Looked up again in each frame without a player, so one that appears late is still picked up.
  if (!player) {
    auto players = engine().findWithTag("Player");
    if (!players.empty()) player = players.front();
  }
  // The square follows the player and stays on the picture.
  float half = (std::max(worldSize, 1.0f) - shownSize()) / 2;
  if (player) {
    Vec3 p = player->transform.position();
    // For 220 m with 100 m shown, half is 60: the centre stops 60 m out, where the view's edge
    // meets the picture's at 110 m. Beyond that the arrow leaves the middle instead. With the
    // whole map shown, half is 0 and the centre stays put.
    viewCenter_ = {std::clamp(p.x, worldCenter.x - half, worldCenter.x + half), 0,
                   std::clamp(p.z, worldCenter.z - half, worldCenter.z + half)};
  }
  if (auto* image = get<engine::Image>(); image && picture_) {
    // The part of the picture to show: 100 of 220 m is 0.45 of its width. It uses the same
    // viewCenter_ as place, so dots and buildings line up.
    float k = shownSize() / std::max(worldSize, 1.0f);
    Vec2 middle = pictureUv(viewCenter_);
    image->uvMin = {middle.x - k / 2, middle.y - k / 2};
    image->uvMax = {middle.x + k / 2, middle.y + k / 2};
  }
  std::size_t used = 0;
  for (const engine::Ref<MiniMapMarker>& marker : MiniMapMarker::shown) {
    // Once the pool is used up, the markers shown latest go without a dot.
    if (!marker || used == dots_.size()) continue;
    engine::SceneObject& dot = *dots_[used];
    place(dot, marker->transform().position());
    dot.get<engine::Image>()->color = marker->color;
    dot.setActive(true);
    ++used;
  }
  // Dots left over from a frame with more markers would otherwise stay where they were.
  for (std::size_t i = used; i < dots_.size(); ++i)
    if (dots_[i]->activeSelf()) dots_[i]->setActive(false);
  if (playerDot_) {
    playerDot_->setActive(player != nullptr);
    if (player) place(*playerDot_, player->transform.position());
  }
  turnArrow();
}

void MiniMap::describe(engine::Describe<MiniMap>& d) {
  // viewSize is read every frame, but the colours, solidHeight, pictureSize and the dot and arrow
  // settings only in onStart, so setting those later changes nothing.
  d.field("player", &MiniMap::player)
      .field("worldCenter", &MiniMap::worldCenter)
      .field("worldSize", &MiniMap::worldSize)
      .field("viewSize", &MiniMap::viewSize)
      .field("solidHeight", &MiniMap::solidHeight)
      .field("pictureSize", &MiniMap::pictureSize)
      .field("groundColor", &MiniMap::groundColor)
      .field("solidColor", &MiniMap::solidColor)
      .field("coverColor", &MiniMap::coverColor)
      .field("playerColor", &MiniMap::playerColor)
      .field("dotSize", &MiniMap::dotSize)
      .field("maxDots", &MiniMap::maxDots)
      .field("dotSprite", &MiniMap::dotSprite)
      .field("arrowSprite", &MiniMap::arrowSprite)
      .field("arrowSize", &MiniMap::arrowSize);
}

}  // namespace game
