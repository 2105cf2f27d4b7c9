// The tracer streak.
#include "game/weapon/TracerStreak.h"

#include <algorithm>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ShapeRenderer.h"
#include "platform/kit/ObjectPool.h"

namespace game {

using engine::Vec3;

namespace {
// Lays the child quads end to end between two points and fades them together. `fly` stores the
// ends, zeroes the age and places the pieces at once; `onLateUpdate` then ages the streak and
// places it again, as the eye may have moved. An age below 0 marks an idle streak, which is left
// alone until the next `fly`.
constexpr float kShortest = 0.01f;  // a piece shorter than this is not drawn
}  // namespace

void TracerStreak::fly(Vec3 from, Vec3 to) {
  from_ = from;
  to_ = to;
  age_ = 0;
  place();
}

void TracerStreak::onLateUpdate() {
  if (age_ < 0) return;
  age_ += time().deltaTime;
  if (age_ >= fadeTime) {
    // Marked idle before the release, so later updates return early until `fly` starts it again.
    age_ = -1;
    kit::ObjectPool::release(object());
    return;
  }
  place();
}

// Each piece is stretched over its share of the line, its face turned to the eye as far as the
// line allows.
void TracerStreak::place() {
  const auto& pieces = transform().children();
  if (pieces.empty()) return;
  Vec3 line = to_ - from_;
  float total = line.length();
  Vec3 along = total > kShortest ? line / total : Vec3::forward();
  const engine::Camera* camera = engine::Camera::main(engine());
  Vec3 eye = camera ? camera->transform().position() : from_ + Vec3::up();
  float alpha = fadeTime > 0 ? std::clamp(1 - age_ / fadeTime, 0.0f, 1.0f) : 0;
  auto n = static_cast<float>(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    engine::SceneObject& piece = *pieces[i];
    auto* quad = piece.get<engine::ShapeRenderer>();
    if (!quad) continue;
    float share = total / n;
    quad->setEnabled(share > kShortest);
    if (share <= kShortest) continue;
    // Centre of piece i: a 20 m line over 4 pieces gives shares of 5 m, centred at 2.5, 7.5, 12.5
    // and 17.5 m.
    Vec3 middle = from_ + along * (share * (static_cast<float>(i) + 0.5f));
    Vec3 toEye = eye - middle;
    // Dropping the part along the line leaves a facing square to it. That is near zero when the
    // eye lies on the line, hence the two fallbacks; the second serves a line running along
    // `right`.
    Vec3 facing = toEye - along * engine::dot(toEye, along);
    if (facing.lengthSquared() < 1e-8f) facing = engine::cross(along, Vec3::right());
    if (facing.lengthSquared() < 1e-8f) facing = engine::cross(along, Vec3::up());
    engine::Transform& t = piece.transform;
    t.setPosition(middle);
    t.setRotation(engine::Quat::lookRotation(facing.normalized(), along));
    // With the defaults a piece 10 m away is 0.028 wide; nearer than about 1.07 m `minWidth` takes
    // over.
    t.setLocalScale({std::max(minWidth, widthPerMetre * toEye.length()), share, 1});
    quad->material().setColor("_TintColor", {1, 1, 1, alpha});
  }
}

void TracerStreak::describe(engine::Describe<TracerStreak>& d) {
  d.field("fadeTime", &TracerStreak::fadeTime)
      .field("widthPerMetre", &TracerStreak::widthPerMetre)
      .field("minWidth", &TracerStreak::minWidth);
}

}  // namespace game
