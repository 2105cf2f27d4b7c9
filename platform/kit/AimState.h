// Aiming: the aim input zooms the current weapon (the player controller's zoomed flag, the camera's
// field of view, the weapon brought to the eye and a slower look) or, for a weapon that blocks, raises
// the block; the reload flag every part of the player reads; and the sways, bobs and stance offsets
// of the weapon while looking, walking and standing still, each as the weapon configures it.
#pragma once

#include "platform/engine/Component.h"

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
  engine::Vec3 weaponAngleBob;     // the walking bob of the weapon's angles, degrees
  engine::Vec3 weaponPositionBob;  // the walking bob of the weapon's place, metres
  engine::Vec3 weaponOffset;    // where the current weapon is held now, local to the weapon pivot
  bool blocking = false;        // the aim input raises a block (dropped to fire, unless it shoots from it)
  bool blockBroken = false;     // a hit broke the block; it comes back when the aim input is let go
  float lookScale = 1;          // the look speed factor in force (the weapon's while aiming)
  float baseFieldOfView = 65;
  float zoomSpeed = 10;       // share of the field-of-view change per second
  float holdSpeed = 12;       // share of the way to the weapon's held offset per second
  float swayPerLook = 0.15f;  // sway per unit of the look axis
  float bobSpeed = 9, bobAngle = 1.2f;
  engine::Vec3 bobPlace{0.004f, 0.012f, 0.003f};  // metres of the place bob at a scale of 1
  float idleSwayAmount = 0.0015f;  // metres the weapon drifts while held still, at an idle sway of 1
  float strafeAmount = 0.02f;      // metres the weapon leans against sideways movement, at a lean of 1
  engine::Ref<ViewAnimOffsets> animOffsets;  // empty: found in the scene
  engine::Ref<engine::Camera> camera;        // empty: the main camera

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<AimState>& d);

 private:
  float bobPhase_ = 0;
};

}  // namespace kit
