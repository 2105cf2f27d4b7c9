// The crosshair's four arms around the middle of its rect, kept apart by a gap that opens as the
// current weapon's spread grows (running, firing a burst) and closes as it settles. The middle
// stays clear for the target and the hit marker.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kit {

class WeaponInventory;

class Crosshair : public engine::Component {
 public:
  engine::Ref<WeaponInventory> inventory;  // empty: the first in the scene
  float gap = 7;                           // pixels from the middle to each arm at no spread
  float length = 11;                       // pixels along each arm
  float thickness = 2;
  float maxOpening = 120;                  // pixels: the gap never grows past this
  float settleRate = 14;                   // how fast the gap follows the spread, a second
  engine::Color color{1, 1, 1, 0.9f};

  static void describe(engine::Describe<Crosshair>& d);

  // Pixels from the middle to each arm now.
  float opening() const { return opening_ < 0 ? gap : opening_; }
  // Where a shot of `spread` (the tangent of its largest angle off the aim) lands on a screen
  // `height` pixels high seen through `fieldOfView` degrees.
  static float spreadPixels(float spread, float fieldOfView, float height);

  void onLateUpdate() override;

 private:
  float opening_ = -1;  // not yet worked out
};

}  // namespace kit
