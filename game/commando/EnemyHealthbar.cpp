// The health bar over an enemy.
#include "game/commando/EnemyHealthbar.h"

#include "platform/engine/Engine.h"
#include "platform/kit/NpcHealth.h"

namespace game {

void EnemyHealthbar::onUpdate() {
  if (!healthScript) {
    endWithEnemy();
    return;
  }
  auto* health = healthScript->get<kit::NpcHealth>();
  if (!check_(*this, health, "healthScript's NpcHealth")) return;
  Enemyhealth = health->hitPoints / 100;
  // Unhurt since the last frame, the bar stays as it is (and is not read again as moved).
  if (const engine::Vec3 scale{Enemyhealth, 1, 1}; scale != transform().localScale()) transform().setLocalScale(scale);
  if (Enemyhealth <= 0) endWithEnemy();
}

void EnemyHealthbar::endWithEnemy() {
  // The effect and the background are separate references, so they are switched here before the
  // bar destroys its own object.
  check_.setActive(*this, deathParticles, "deathParticles", true);
  check_.setActive(*this, healthBg, "healthBg", false);
  engine().destroy(object());
}

void EnemyHealthbar::describe(engine::Describe<EnemyHealthbar>& d) {
  d.field("deathParticles", &EnemyHealthbar::deathParticles)
      .required()
      .field("healthBg", &EnemyHealthbar::healthBg)
      .required()
      .field("healthScript", &EnemyHealthbar::healthScript)
      .required()
      .field("Enemyhealth", &EnemyHealthbar::Enemyhealth);
}

}  // namespace game
