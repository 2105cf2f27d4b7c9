// Aiming: the aim input zooms the current weapon (the player controller's zoomed flag and the
// camera's field of view), the reload flag every part of the player reads, and the small sways and
// bobs of the weapon while looking and walking.
#pragma once

#include "platform/engine/Engine.h"

namespace engine {
class Camera;
}

namespace kit {

class PlayerController;
class PlayerWalker;
class ViewAnimOffsets;

class AimState : public engine::Component {
 public:
  bool reloading = false;       // a reload is under way (the one flag of it, set by the weapon)
  float climbOffset = 0;        // how far the weapon is lowered for climbing (written by the weapon)
  float sideSway = 0;           // sideways sway from turning the view, -1 to 1
  engine::Vec3 weaponAngleBob;  // the walking bob of the weapon's angles, degrees
  float baseFieldOfView = 65;
  float zoomSpeed = 10;       // share of the field-of-view change per second
  float swayPerLook = 0.15f;  // sway per unit of the look axis
  float bobSpeed = 9, bobAngle = 1.2f;
  engine::Ref<ViewAnimOffsets> animOffsets;  // empty: found in the scene
  engine::Ref<engine::Camera> camera;        // empty: the main camera

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<AimState>& d);

 private:
  float bobPhase_ = 0;
};

}  // namespace kit
