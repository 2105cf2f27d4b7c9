// The mini map and its markers.
#include "game/commando/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kThinnest = 2;  // pixels
}  // namespace

std::vector<engine::Ref<MiniMapMarker>> MiniMapMarker::shown;

void MiniMapMarker::onEnable() { shown.emplace_back(this); }

void MiniMapMarker::onDisable() {
  std::erase_if(shown, [this](const engine::Ref<MiniMapMarker>& m) { return !m || m.get() == this; });
}

void MiniMapMarker::describe(engine::Describe<MiniMapMarker>& d) { d.field("color", &MiniMapMarker::color); }

engine::SceneObject& MiniMap::makeImage(const std::string& name, engine::Color color, Vec2 size) {
  engine::SceneObject& o = engine().createObject(name, &object());
  auto& rect = o.add<engine::RectTransform>();
  rect.sizeDelta = size;
  auto& image = o.add<engine::Image>();
  image.color = color;
  image.raycastTarget = false;
  return o;
}

// The map's own solids are read once: the level's people come and go, its buildings stay.
void MiniMap::onStart() {
  auto* frame = get<engine::RectTransform>();
  Vec2 side = frame ? frame->sizeDelta : Vec2{150, 150};
  float perMetre = worldSize > 0 ? side.x / worldSize : 0;
  int n = 0;
  engine().forEach<engine::BoxCollider>([&](engine::BoxCollider& box) {
    const engine::SceneObject& o = box.object();
    if (o.layer != 0 || box.isTrigger || !box.isActiveAndEnabled() || o.getInParent<engine::Rigidbody>())
      return;
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 c{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
      Vec3 p = o.transform.transformPoint(box.center + engine::scale(box.size, c));
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    if (hi.y - lo.y <= solidHeight) return;
    // A wall a metre thick still shows as a line.
    Vec2 size{std::max((hi.x - lo.x) * perMetre, kThinnest), std::max((hi.z - lo.z) * perMetre, kThinnest)};
    engine::SceneObject& footprint = makeImage("Solid " + std::to_string(n++), solidColor, size);
    place(footprint, (lo + hi) * 0.5f);
  });
  for (int i = 0; i < maxDots; ++i) {
    engine::SceneObject& dot = makeImage("Dot " + std::to_string(i), {}, {dotSize, dotSize});
    dot.setActive(false);
    dots_.emplace_back(&dot);
  }
  bool arrow = !arrowSprite.empty();
  float playerSize = arrow ? arrowSize : dotSize * 1.5f;
  playerDot_ = &makeImage("Player", playerColor, {playerSize, playerSize});
  if (arrow) {
    for (int k = 0; k < kArrowSteps; ++k)
      arrowNames_.push_back(arrowSprite + (k < 10 ? "_0" : "_") + std::to_string(k));
  }
}

int MiniMap::arrowStep(Vec3 facing) {
  if (facing.x == 0 && facing.z == 0) return 0;
  float degrees = std::atan2(facing.x, facing.z) * 180 / 3.14159265f;  // clockwise from north
  int step = static_cast<int>(std::lround(degrees / (360.0f / kArrowSteps)));
  return ((step % kArrowSteps) + kArrowSteps) % kArrowSteps;
}

// The picture changes only when the step does, so a steady frame sets nothing.
void MiniMap::turnArrow() {
  if (arrowNames_.empty() || !player || !playerDot_) return;
  int step = arrowStep(player->transform.forward());
  if (step == shownStep_) return;
  shownStep_ = step;
  playerDot_->get<engine::Image>()->sprite = arrowNames_[static_cast<std::size_t>(step)];
}

// False, leaving it where it was, for a point off the square.
bool MiniMap::place(engine::SceneObject& image, Vec3 world) const {
  auto* frame = get<engine::RectTransform>();
  Vec2 side = frame ? frame->sizeDelta : Vec2{150, 150};
  if (worldSize <= 0) return false;
  Vec2 at{(world.x - worldCenter.x) / worldSize * side.x, (world.z - worldCenter.z) / worldSize * side.y};
  if (std::fabs(at.x) > side.x * 0.5f || std::fabs(at.y) > side.y * 0.5f) return false;
  image.get<engine::RectTransform>()->anchoredPosition = at;
  return true;
}

void MiniMap::onLateUpdate() {
  if (!player) {
    auto players = engine().findWithTag("Player");
    if (!players.empty()) player = players.front();
  }
  std::size_t used = 0;
  for (const engine::Ref<MiniMapMarker>& marker : MiniMapMarker::shown) {
    if (!marker || used == dots_.size()) continue;
    engine::SceneObject& dot = *dots_[used];
    if (!place(dot, marker->transform().position())) continue;
    dot.get<engine::Image>()->color = marker->color;
    dot.setActive(true);
    ++used;
  }
  for (std::size_t i = used; i < dots_.size(); ++i)
    if (dots_[i]->activeSelf()) dots_[i]->setActive(false);
  if (playerDot_) playerDot_->setActive(player && place(*playerDot_, player->transform.position()));
  turnArrow();
}

void MiniMap::describe(engine::Describe<MiniMap>& d) {
  d.field("player", &MiniMap::player)
      .field("worldCenter", &MiniMap::worldCenter)
      .field("worldSize", &MiniMap::worldSize)
      .field("solidHeight", &MiniMap::solidHeight)
      .field("solidColor", &MiniMap::solidColor)
      .field("playerColor", &MiniMap::playerColor)
      .field("dotSize", &MiniMap::dotSize)
      .field("maxDots", &MiniMap::maxDots)
      .field("arrowSprite", &MiniMap::arrowSprite)
      .field("arrowSize", &MiniMap::arrowSize);
}

}  // namespace game
