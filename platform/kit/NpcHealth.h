// Hit points of a character of the NPC kit: takes damage, dies once, and reports the death.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class Collider;
class Rigidbody;
}

namespace kit {

class NpcBrain;

class NpcHealth : public engine::Component {
 public:
  float hitPoints = 100;
  float maxHitPoints = 100;
  bool isCompanion = false;  // a friendly character: its death is reported as such, never as a kill
  bool counted = false;      // set by the game once this death has been counted
  bool dead = false;
  engine::Ref<engine::SceneObject> killedBy;  // the attacker of the killing blow, when it was told
  float removeBodyDelay = 5;  // seconds the body stays after death
  // Seconds the body takes to fall flat, turning about its feet away from the killing blow; 0 when
  // an animation clip lays it down instead (the animator always gets the bool "Dead").
  float fallTime = 0.6f;
  engine::Ref<engine::SceneObject> miniMapMarker;
  engine::Ref<NpcBrain>
      brain;  // turned on the attacker when hurt, switched off at death; empty: on this object

  // What the game does when a character dies; installed at mission start, reset with the module.
  static std::function<void(NpcHealth&)> deathReport;

  // Damage from an attack; `byPlayer` tells the brain who to turn on. A killing blow pushes
  // `hitBody` (a part of the body) along the attack by `bodyForce`.
  void applyDamage(float amount, engine::Vec3 direction, engine::Vec3 attackerPosition,
                   engine::SceneObject* attacker, bool byPlayer, bool explosion,
                   engine::Rigidbody* hitBody = nullptr, float bodyForce = 0);
  void applyDamage(float amount) { applyDamage(amount, {}, {}, nullptr, false, false); }
  // Runs the death check now: when the hit points have run out, the character dies (once).
  void deathCheck();

  static void describe(engine::Describe<NpcHealth>& d);
  // Room for the body's colliders, which its death switches off.
  void onCreate() override;

 private:
  void removeBody();
  NpcBrain* ownBrain();
  void lieDown();
  engine::Routine fall(engine::Quat from, engine::Quat to);
  engine::Vec3 lastAttack_;
  engine::Ref<engine::SceneObject> lastAttacker_;
  std::vector<engine::Collider*> parts_;  // while it lies down
};

}  // namespace kit
