// The weapon pivot: swings the carried weapon aside while sprinting and brings it back to the ready
// pose over the time the weapon holds its fire there, raises a newly selected weapon (an upright one
// from below, any other swung in from the side) and turns the weapon within the dead zone. The weapons
// add its animation offset to their angles and roll.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class PlayerWalker;

class WeaponMount : public engine::Component {
 public:
  engine::Vec3 animOffsetTarget;           // degrees: x pitches the pivot, y turns the weapon, z rolls it
  engine::Vec3 sprintOffset{0, -18, 12};   // the offset while sprinting
  float offsetSpeed = 8;                   // share of the way to the offset per second
  engine::Vec3 raiseUpright{35, 0, 0};     // where an upright weapon starts when it is selected
  engine::Vec3 raiseSideways{0, -30, 20};  // where any other weapon starts
  engine::Ref<PlayerWalker> walker;        // empty: found in the parents
  // Dead-zone aiming: how far the weapon has turned from the view, degrees (x yaw, y pitch up),
  // within the current weapon's bounds; it eases back once dead-zone aiming ends.
  engine::Vec2 deadZoneAngles;
  float deadZoneReturn = 6;  // share of the way back per second

  // Takes a turn of the view in degrees; in dead-zone aiming the weapon takes what its bounds allow.
  // Returns what is left for the view.
  engine::Vec2 turnInDeadZone(bool deadZone, float yaw, float pitch);
  // A weapon was selected: it comes up from where `vertical` says and eases to rest.
  void raise(bool vertical);

  void onUpdate() override;

  static void describe(engine::Describe<WeaponMount>& d);

 private:
  bool deadZone_ = false;
  bool recovering_ = false;     // coming back from the sprint pose
  engine::Vec3 recoverFrom_;    // the offset it left the sprint pose at
  float sprintLeft_ = 0;        // the last moment of the sprint
};

}  // namespace kit
