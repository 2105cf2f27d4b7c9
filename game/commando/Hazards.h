// What shoots at the player in the commando maps: a rocket launcher that never stops, its rockets.
#pragma once

#include "game/ambient/RefCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {
class Collider;
}

namespace game {

// Fires at 1 s, 3 s, 5 s, … after it appears, with the launch sound on every other shot. Its
// rockets are left to their own fate under "Instaniateobjects".
class FireProjectile : public engine::Component {
 public:
  engine::TemplateRef projectile;
  engine::AudioClipRef SpawnMissile;
  float speed = 4;
  bool IsOnce = false;  // the silent shot is due next

  void InstaniateRocket();
  void SpawnAgain();

  void onCreate() override;
  static void describe(engine::Describe<FireProjectile>& d);

 private:
  void launch(bool withSound);
  RefCheck check_;
};

// A rocket that blows up in a blast volume: its first child (the explosion) shows and plays, and
// the rocket is gone a second later.
class rocketscript : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void removeRocket();
  RefCheck check_;
};

}  // namespace game
