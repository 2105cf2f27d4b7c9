// Moves the player with the move stick: walking, sprinting, crouching, prone, jumping and falling,
// climbing climb edges, holding breath under water; and carries the flags the weapons read about the
// player's body (hide the weapon, lower it to climb or swim, an object held, sprint reloads).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"

namespace engine {
class BoxCollider;
class CapsuleCollider;
}

namespace kit {

class InputState;
class PlayerController;

class PlayerWalker : public engine::Component {
 public:
  // Movement input this frame, -1 to 1 (x sideways, y forwards).
  float inputX = 0, inputY = 0;
  bool moving = false;
  bool sprintActive = false;      // sprinting this frame
  bool sprintForwardOnly = true;  // only forward input sprints
  bool cancelSprint = false;      // fire held during a sprint: the sprint is being called off
  // Reloads carry on while sprinting: set when a reload was asked for during a sprint, until that
  // reload ends, so sprinting again meanwhile doesn't cut it.
  bool sprintReload = false;
  bool crouched = false, prone = false;
  bool proneRisen = false;  // getting up from prone, until the view is back at standing height
  bool jumping = false, grounded = true;
  float fallingDistance = 0;      // metres fallen since leaving the ground
  bool holdingBreath = false;     // the view is under water
  bool lowerGunForSwim = false;   // swimming under water with the weapon lowered
  bool hideWeapon = false;        // something asks to put the weapon out of sight
  bool lowerGunForClimb = false;  // climbing: the weapon is lowered while hidden
  bool holdingObject = false;     // the hands hold an object instead of the weapon
  bool climbing = false;          // on a climb edge (a trigger tagged "Ladder"), off the ground
  float climbSpeed = 2.5f;        // metres a second up a climb edge with the forward input
  float climbStepForward = 1;     // metres onto the top when the climb edge ends
  engine::Ref<engine::BoxCollider> climbEdge;  // the climb edge the player is on

  float walkSpeed = 4, sprintSpeed = 7, crouchSpeed = 2, proneSpeed = 1;
  float jumpSpeed = 5, gravity = 20;
  bool useGravity = true;
  float standingCamHeight = 1.6f, crouchCamHeight = 0.9f, proneCamHeight = 0.35f;
  float camHeightSpeed = 4;               // metres a second the view rises or sinks
  float midPos = 1.6f;                    // the view's height above the feet now
  float playerHeightMod = 0;              // 0 standing to 1 prone: how far the view has sunk
  engine::LayerMask groundMask{0x3};      // what the player stands on
  engine::LayerMask waterMask{1u << 18};  // water surfaces

  engine::Ref<engine::SceneObject> cameraHolder;  // raised and lowered to midPos
  engine::Ref<engine::CapsuleCollider> capsule;   // the player's body; empty: on this object
  engine::Ref<InputState> input;                  // empty: on this object
  engine::Ref<PlayerController> controller;       // empty: on this object

  void onCreate() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describe<PlayerWalker>& d);

 private:
  // A null input is a player who touches nothing (or is dead).
  void updateStance(const InputState* in);
  void updateSprint(const InputState* in);
  // The move, stopped at or slid along what stands in the way.
  engine::Vec3 clearMove(engine::Vec3 move) const;
  void updateVertical(float dt);
  void updateWater();
  void updateClimb(float dt);
  bool onClimbEdge() const;
  bool climbHid_ = false;  // the climb put the weapon away
  float verticalSpeed_ = 0;
  bool sprintBlocked_ = false;
  bool wasProne_ = false;  // a reload ended the sprint; sprint again after letting go
};

}  // namespace kit
