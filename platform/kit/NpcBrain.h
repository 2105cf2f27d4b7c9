// A character's mind. An enemy notices the player by sight, by the noise of the player's or the
// companion's shots or by being hurt, hunts the player with its navigation agent, and shoots once in
// range with a clear line; it turns on a friendly character it sees nearer than the player. A
// friendly one (the companion) follows the player and fights the enemies it sees. Its own audio
// source, if any, plays each shot.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

namespace kit {

class NpcHealth;
class PlayerController;

class NpcBrain : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> playerTransform;  // the player; empty: the object tagged "Player"
  bool friendly = false;                             // on the player's side
  float followDistance = 4;                          // a friendly one keeps this close to the player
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
  bool seesPlayer = false;               // it sees its foe
  bool huntPlayer = false;               // it hunts its foe
  engine::Ref<engine::SceneObject> foe;  // what it fights: the player, or another character

  engine::Ref<engine::NavAgent> agent;     // empty: on this object
  engine::Ref<engine::Animator> animator;  // gets "Hunt", "Shoot" and the trigger "Fire"

  // Brains of enabled, active characters in the order they woke: whom a brain can look for
  // without walking the scene. Reset with the module.
  static std::vector<engine::Ref<NpcBrain>> awake;

  // Something hurt it or made it look: it turns on the player.
  void alert(engine::Vec3 from, engine::SceneObject* attacker);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

  static void describe(engine::Describe<NpcBrain>& d);

 private:
  bool findPlayer();
  void look(engine::Vec3 eye);
  void lookForEnemies(engine::Vec3 eye);
  void lookForFriends(engine::Vec3 eye);
  bool inView(engine::Vec3 toTarget) const;
  // The first thing along the line that is not part of this character.
  std::optional<engine::RaycastHit> castPastSelf(engine::Vec3 from, engine::Vec3 dir, float length) const;
  bool struckFoe(const std::optional<engine::RaycastHit>& hit, const engine::SceneObject& target) const;
  void follow();
  void shoot(engine::Vec3 eye, engine::Vec3 target);
  engine::Ref<PlayerController> player_;
  double nextThink_ = 0, nextShot_ = 0;
};

}  // namespace kit
