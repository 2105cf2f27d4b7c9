// The damage-direction cue.
#include "platform/kit/DamageIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/PlayerController.h"

namespace kit {

// Compares the player's last damage time with the clock each frame and shows the mark only while
// that hit is fresh and the player lives. The attacker's position is brought into view space and
// reduced to one bearing, which then sets both the mark's place and its turn.
void DamageIndicator::onUpdate() {
  if (!player) player = engine().findFirst<PlayerController>();
  if (!player || !mark) return;
  float age = static_cast<float>(time().time - player->damageTime);
  // A negative damageTime counts as no hit yet.
  bool fresh = player->damageTime >= 0 && age < showTime && !player->dead;
  if (mark->activeSelf() != fresh) mark->setActive(fresh);
  if (!fresh) return;
  engine::Camera* cam = engine::Camera::main(engine());
  const engine::Transform& view = cam ? cam->transform() : player->transform();
  // In view space x is right and z is ahead, so an attacker directly to the right has a bearing of
  // 90 degrees: the mark sits at (rx, 0) and is turned by -90.
  engine::Vec3 local = view.rotation().inverse() * (player->damageFrom - view.position());
  float bearing = std::atan2(local.x, local.z);
  // On the oval that runs round the screen `margin` inside its edges.
  engine::ScreenRect screen = mark->parent() ? engine::frameOf(*mark->parent()).rect : engine::ScreenRect{};
  float rx = std::max(screen.width / 2 - margin, 0.0f), ry = std::max(screen.height / 2 - margin, 0.0f);
  if (auto* rect = mark->get<engine::RectTransform>())
    rect->anchoredPosition = {std::sin(bearing) * rx, std::cos(bearing) * ry};
  // A roll turns the picture counter-clockwise; the bearing grows clockwise.
  mark->transform.setLocalEulerAngles({0, 0, -bearing * 180.0f / 3.14159265f});
  // Only fresh hits get here, so age is below showTime and alpha stays above zero.
  if (auto* image = mark->get<engine::Image>()) image->color.a = 1 - age / showTime;
}

void DamageIndicator::describe(engine::Describe<DamageIndicator>& d) {
  d.field("player", &DamageIndicator::player)
      .field("mark", &DamageIndicator::mark)
      .field("margin", &DamageIndicator::margin)
      .field("showTime", &DamageIndicator::showTime);
}

}  // namespace kit
