// The first-person player: hit points and death, the forward look ray, the hit marker and the
// auto-fire switch.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Engine.h"

namespace kit {

class PlayerController : public engine::Component {
 public:
  float hitPoints = 100;
  float maxHitPoints = 100;
  bool dead = false;
  bool sniperMode = false;   // the player of a sniper mission
  bool autoFire = false;     // the auto-fire switch; its initial state is a scene value
  engine::Ref<engine::SceneObject> autoFireOnButton, autoFireOffButton;
  float forwardRayLength = 200;
  engine::Ref<engine::SceneObject> view;  // where the forward ray starts; empty: this object

  // Filled every frame from the forward ray.
  engine::Ref<engine::SceneObject> forwardHit;
  std::string forwardHitTag;
  bool autoFireHeld = false;  // the ray rests on a hit box with auto-fire on: fire is held this frame

  bool metalOnce = false;  // set when the "what is that" line played; clears itself after 3 s
  double hitTime = -1;     // when the player last hit something (the hit marker)

  // What the game does when the player dies; installed at mission start.
  static std::function<void(PlayerController&)> deathReport;
  // What the game does with the forward ray's hit each frame.
  static std::function<void(PlayerController&)> lookReport;
  // Casts the forward ray; installed by whoever provides physics (empty: nothing is hit).
  static std::function<engine::SceneObject*(PlayerController&, engine::Vec3 origin, engine::Vec3 dir, float length)>
      forwardRay;

  void applyDamage(float amount);
  void setMetalOnce();
  void updateHitTime();
  void AutoFireOn();
  void AutoFireOff();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<PlayerController>& d);

 private:
  void clearMetalOnce() { metalOnce = false; }
  void showAutoFireButtons();
};

}  // namespace kit
