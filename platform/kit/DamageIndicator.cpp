// The damage-direction cue.
#include "platform/kit/DamageIndicator.h"

#include <cmath>

#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/PlayerController.h"

namespace kit {

// Each frame turns the player's last damage time and source into a mark on a ring, or hides it.
// Freshness is settled first; the placing and fading below it run only while the mark shows. A
// missing player is looked for again every frame, and nothing happens until both player and mark
// exist.
void DamageIndicator::onUpdate() {
  if (!player) player = engine().findFirst<PlayerController>();
  if (!player || !mark) return;
  float age = static_cast<float>(time().time - player->damageTime);
  // A negative damageTime never counts as a hit. The strict age test also keeps a showTime of zero
  // from reaching the division in the fade below.
  bool fresh = player->damageTime >= 0 && age < showTime && !player->dead;
  if (mark->activeSelf() != fresh) mark->setActive(fresh);
  if (!fresh) return;
  engine::Camera* cam = engine::Camera::main(engine());
  const engine::Transform& view = cam ? cam->transform() : player->transform();
  // Undoing the view's rotation leaves x to its right and z ahead, so the bearing is 0 straight
  // ahead. With radius 150, an attacker directly to the right gives 90 degrees and the position
  // (150, 0); one directly behind gives (0, -150).
  engine::Vec3 local = view.rotation().inverse() * (player->damageFrom - view.position());
  float bearing = std::atan2(local.x, local.z);
  if (auto* rect = mark->get<engine::RectTransform>())
    rect->anchoredPosition = {std::sin(bearing) * radius, std::cos(bearing) * radius};
  if (auto* image = mark->get<engine::Image>()) image->color.a = 1 - age / showTime;
}

void DamageIndicator::describe(engine::Describe<DamageIndicator>& d) {
  d.field("player", &DamageIndicator::player)
      .field("mark", &DamageIndicator::mark)
      .field("radius", &DamageIndicator::radius)
      .field("showTime", &DamageIndicator::showTime);
}

}  // namespace kit
