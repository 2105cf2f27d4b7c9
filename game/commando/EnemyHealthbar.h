// The health bar that floats over an enemy and gives way to a death effect when the enemy dies.
#pragma once

#include "game/ambient/RefCheck.h"
#include "platform/engine/Component.h"

namespace game {

class EnemyHealthbar : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> deathParticles;
  engine::Ref<engine::SceneObject> healthBg;
  engine::Ref<engine::SceneObject> healthScript;  // the enemy, with its NPC health
  float Enemyhealth = 1;                          // its health as a fraction of 100

  void onUpdate() override;
  static void describe(engine::Describe<EnemyHealthbar>& d);

 private:
  void endWithEnemy();
  RefCheck check_;
};

}  // namespace game
