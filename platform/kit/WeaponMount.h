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

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<WeaponMount>& d);

 private:
  engine::Vec3 rest_;
  float phase_ = 0;
};

}  // namespace kit
