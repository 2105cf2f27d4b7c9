// How the kit's own attacks reach what they hit: a projectile striking one object, and a blast
// hurting everything within its radius.
#pragma once

#include "platform/engine/Component.h"

namespace engine {
class ParticleSystem;
}

namespace kit {

// Damages the first receiver the struck object carries (a hit box, a body part, a character, a
// breakable, explosive, mine or falling object, the player). False when it carried none.
bool strike(engine::SceneObject& struck, float amount, engine::Vec3 direction, engine::Vec3 attackerPosition,
            engine::SceneObject* attacker, bool byPlayer);

// A blast: the effect (if any) bursts at the centre, damage falls off with distance to nothing at
// `radius`, and loose bodies are pushed away.
void detonate(engine::Engine& engine, engine::Vec3 center, float radius, float damage, float force,
              engine::SceneObject* attacker, bool byPlayer, engine::ParticleSystem* effect = nullptr);

}  // namespace kit
