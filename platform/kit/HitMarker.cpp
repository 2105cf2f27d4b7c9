// The hit marker.
#include "platform/kit/HitMarker.h"

#include "platform/engine/Engine.h"
#include "platform/kit/PlayerController.h"

namespace kit {

// Shows the marker while the player's last hit is younger than showTime, so a newer hit restarts
// the wait.
void HitMarker::onUpdate() {
  if (!player) player = engine().findFirst<PlayerController>();
  if (!player || !marker) return;
  // A negative hitTime counts as no hit yet.
  bool fresh = player->hitTime >= 0 && time().time - player->hitTime < showTime;
  if (marker->activeSelf() != fresh) marker->setActive(fresh);
}

void HitMarker::describe(engine::Describe<HitMarker>& d) {
  d.field("player", &HitMarker::player)
      .field("marker", &HitMarker::marker)
      .field("showTime", &HitMarker::showTime);
}

}  // namespace kit
