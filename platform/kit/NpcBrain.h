// An enemy's mind: it notices the player by sight, by the noise of the player's shots or by being
// hurt, hunts the player with its navigation agent, and shoots once in range with a clear line (its
// own audio source, if any, plays each shot).
#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

namespace kit {

class PlayerController;

class NpcBrain : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> playerTransform;  // the one it fights; empty: the object tagged "Player"
  float shootRange = 18;                             // it stops and shoots within this distance
  float attackRange = 40;                            // a hunt is given up beyond this distance
  float listenRange = 25;                            // it hears loud shots within this distance
  float sightRange = 30;
  float fieldOfView = 120;  // degrees across what it sees ahead of it
  float eyeHeight = 1.6f;
  engine::LayerMask sightMask{0x103};  // what blocks its view and its shots: world, breakables, player
  float thinkInterval = 0.2f;          // seconds between looks around
  float shotDamage = 5, shotInterval = 0.9f, shotSpread = 0.04f;
  float huntSpeed = 3.5f;

  bool heardPlayer = false;
  bool seesPlayer = false;
  bool huntPlayer = false;

  engine::Ref<engine::NavAgent> agent;     // empty: on this object
  engine::Ref<engine::Animator> animator;  // gets "Hunt", "Shoot" and the trigger "Fire"

  // Something hurt it or made it look: it turns on the player.
  void alert(engine::Vec3 from, engine::SceneObject* attacker);

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<NpcBrain>& d);

 private:
  void look(engine::Vec3 eye, engine::Vec3 target);
  void shoot(engine::Vec3 eye, engine::Vec3 target);
  engine::Ref<PlayerController> player_;
  double nextThink_ = 0, nextShot_ = 0;
};

}  // namespace kit
