// The player's body as the third-person view shows it: the model is shown only in that view, its
// animator follows the walker's movement and the weapon's third-person animation set, and the
// model takes the weapon's actions as poses: the kick of a shot (and a pump after it for a weapon
// that pumps), the lean of a draw or a wind-up, each swing to its side over the weapon's swing time,
// and an offhand strike as a bash forwards or a quick turn. In that view it tells the weapon what the
// body allows: no firing while it crawls (prone and moving, its hands on the ground), and muzzle
// effects only while it holds a gun to show them at.
#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Animator;
}

namespace kit {

class CarriedWeapon;
class PlayerCamera;
class PlayerController;
class PlayerWalker;

class ThirdPersonCharacter : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> model;  // shown in the third-person view only
  engine::Ref<engine::SceneObject> gun;    // the gun in the body's hands; without one, effects wait
  // The weapons the hands can hold, one child per inventory slot: the current slot's is shown and
  // becomes `gun` (none while switching). Empty: `gun` is what was set.
  engine::Ref<engine::SceneObject> guns;
  // Gets "Speed", "run" (sprinting), "Crouch", "Prone", "aim" (the gun at the ready), the trigger
  // "Reload" as a reload starts, and the weapon's "WeaponType", "Shooting", "Pulling", "Blocking".
  engine::Ref<engine::Animator> animator;
  engine::Ref<PlayerCamera> camera;          // empty: found in the scene
  engine::Ref<PlayerWalker> walker;          // empty: found in the parents
  engine::Vec3 pose;                         // degrees the model is turned from its rest now
  float kickAngle = 5, pumpAngle = 8, pumpTime = 0.35f;  // a shot's kick back, then the pump
  float pullLean = 12, pullFull = 1;         // lean of a full draw, reached after this many seconds
  float swingAngle = 25, bashAngle = 18, strikeTime = 0.3f;

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<ThirdPersonCharacter>& d);

 private:
  engine::Vec3 actionPose(float now);
  void limitWeapon(CarriedWeapon* weapon, bool shown) const;
  void holdSlot(int slot);
  engine::Quat rest_;
  bool shooting_ = false, striking_ = false, swingRight_ = false, pump_ = false, bash_ = false;
  float shotAt_ = -1, swingAt_ = -1, swingLength_ = 0, strikeAt_ = -1;
  bool swungLeft_ = false;
  bool reloading_ = false;
};

}  // namespace kit
