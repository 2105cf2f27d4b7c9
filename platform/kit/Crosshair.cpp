// The crosshair's gap following the current weapon's spread.
#include "platform/kit/Crosshair.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

// Turns the current weapon's spread into a gap in pixels and eases the crosshair towards it.
// onLateUpdate reads the weapon, the main camera and the screen height, and spreadPixels does the
// projection. The result is capped at maxOpening and kept in opening_, which is negative until the
// first update.
void Crosshair::describe(engine::Describe<Crosshair>& d) {
  d.field("inventory", &Crosshair::inventory)
      .field("gap", &Crosshair::gap)
      .field("length", &Crosshair::length)
      .field("thickness", &Crosshair::thickness)
      .field("maxOpening", &Crosshair::maxOpening)
      .field("settleRate", &Crosshair::settleRate)
      .field("color", &Crosshair::color);
}

float Crosshair::spreadPixels(float spread, float fieldOfView, float height) {
  // The clamp keeps the tangent finite and above zero. At 90 degrees and 1080 pixels, a spread of
  // 0.1 gives 0.1 * 540 / 1 = 54 pixels.
  float half = std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f;
  return std::max(spread, 0.0f) * height * 0.5f / std::tan(half);
}

void Crosshair::onLateUpdate() {
  if (!inventory) inventory = engine().findFirst<WeaponInventory>();
  const CarriedWeapon* weapon = inventory ? inventory->currentCarried() : nullptr;
  const engine::Camera* camera = engine::Camera::main(engine());
  float spread = weapon ? weapon->spread() : 0;
  float height = engine::UiScreen::sizeOf(engine()).y;
  float target = std::min(gap + (camera ? spreadPixels(spread, camera->fieldOfView, height) : 0), maxOpening);
  // The first update jumps straight to the target instead of easing from the marker value.
  if (opening_ < 0) {
    opening_ = target;
    return;
  }
  // Unscaled: the crosshair settles on a paused screen too.
  float blend = std::clamp(static_cast<float>(engine().time().unscaledDeltaTime) * settleRate, 0.0f, 1.0f);
  // At a rate of 14, a 0.02 s frame closes 28% of the difference; the clamp stops long frames
  // overshooting.
  opening_ += (target - opening_) * blend;
}

}  // namespace kit
