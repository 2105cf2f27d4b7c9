// What the player picks up in the commando maps by walking into it: grenades, health, a gun.
#pragma once

#include "game/ambient/RefCheck.h"
#include "platform/engine/Component.h"

namespace engine {
class Collider;
}

namespace game {

// Sets the grenade count to three (it does not add) on every visit; it stays where it is.
class GiveGernade : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Particles;

  void onUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  static void describe(engine::Describe<GiveGernade>& d);

 private:
  RefCheck check_;
};

// Sets the player's hit points to exactly 100 on every visit, lowering them if they were higher.
class IncreseHealth : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Particles;

  void onUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  static void describe(engine::Describe<IncreseHealth>& d);

 private:
  RefCheck check_;
};

// Hands the player the gun of slot 14, once: its box collider is switched off after the first visit.
class pickupgun : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Particles;
  engine::Ref<engine::SceneObject> weapon;

  void onTriggerEnter(engine::Collider& other) override;
  static void describe(engine::Describe<pickupgun>& d);

 private:
  RefCheck check_;
};

}  // namespace game
