// The weapon pivot: bobs the carried weapon while walking and swings it aside while sprinting; the
// weapons add its animation offset to their angles and roll.
#pragma once

#include "platform/engine/Engine.h"

namespace kit {

class PlayerWalker;

class WeaponMount : public engine::Component {
 public:
  engine::Vec3 animOffsetTarget;           // degrees: y turns the weapon, z rolls it
  engine::Vec3 sprintOffset{0, -18, 12};   // the offset while sprinting
  float offsetSpeed = 8;                   // share of the way to the offset per second
  float bobAmount = 0.012f, bobSpeed = 9;  // vertical bob while walking, metres and radians/s
  engine::Ref<PlayerWalker> walker;        // empty: found in the parents
  // Dead-zone aiming: how far the weapon has turned from the view, degrees (x yaw, y pitch up),
  // within the current weapon's bounds; it eases back once dead-zone aiming ends.
  engine::Vec2 deadZoneAngles;
  float deadZoneReturn = 6;  // share of the way back per second

  // Takes a turn of the view in degrees; in dead-zone aiming the weapon takes what its bounds allow.
  // Returns what is left for the view.
  engine::Vec2 turnInDeadZone(bool deadZone, float yaw, float pitch);

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<WeaponMount>& d);

 private:
  engine::Vec3 rest_;
  bool deadZone_ = false;
  float phase_ = 0;
};

}  // namespace kit
