// A character's mind. An enemy notices the player by sight, by the noise of the player's or the
// companion's shots or by being hurt, hunts the player with its navigation agent, and shoots once in
// range with a clear line; it turns on a friendly character it sees nearer than the player. A
// friendly one (the companion) follows the player and fights the enemies it sees. Its own audio
// source, if any, plays each shot.
//
// A soldier (`soldierFight`, switched on by the commando missions' templates) fights harder: it
// answers at its sight range, remembers where its foe was last seen, searches there and forgets
// only after `memorySeconds`; its first shot waits out a reaction time, its aim is worse the farther
// and the faster its target and settles while it holds a still one; it takes turns with the others
// at firing, sidesteps while it fires, takes cover when under fire, flanks a foe who stays hidden
// and throws its grenades at him. A friendly soldier sees only within its field of view.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Component.h"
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

  bool soldierFight = false;
  float memorySeconds = 12;     // a lost foe is searched for this long, then forgotten
  float reactionTime = 0.7f;    // from first sight of its foe to its first shot
  float settleTime = 2.5f;      // seconds of steady aim on a still target until it aims its best
  float settledSpread = 0.45f;  // the share of `shotSpread` left once the aim has settled
  float moveSpread = 0.012f;    // spread added for each metre a second that it or its target moves
  int fightingAtOnce = 3;       // soldiers firing at the player at one time, at most
  int magazine = 12;            // shots between reloads
  float reloadTime = 2.5f;
  bool rushes = false;    // closes in to point-blank range instead of keeping its distance
  bool holdsPost = false; // never leaves where it stands (a rifleman on a roof)
  bool usesCover = true;
  int grenades = 0;             // grenades it may throw at a foe who stays behind cover
  float grenadeRange = 24;
  float flankAfter = 8;         // seconds a seen-then-hidden foe may stay hidden before it is flanked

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
  // A shot heard from `from`: it turns on the player and, a soldier, remembers where.
  void heard(engine::Vec3 from);
  // Hurt by another character: a soldier turns to look that way.
  void hurtFrom(engine::Vec3 from);
  // Everything it knew of its foe is gone: what it heard, saw and remembered.
  void forget();
  // Where it last knew its foe to be, while it still remembers.
  std::optional<engine::Vec3> remembered() const;
  // The cover spot it holds or walks to, if any.
  std::optional<engine::Vec3> coverSpot() const;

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
  float partMultiplier(const engine::RaycastHit& hit) const;
  void follow();
  void shoot(engine::Vec3 eye, engine::Vec3 target, float spread);
  engine::Ref<PlayerController> player_;
  double nextThink_ = 0, nextShot_ = 0;

  // A soldier's fight (NpcFight.cpp).
  void remember(engine::Vec3 where, double now);
  void fight(engine::Vec3 eye, double now);
  void fightAsFriend(engine::Vec3 eye, double now, float distanceToFoe);
  void fireWhenReady(engine::Vec3 eye, engine::Vec3 target, double now);
  float spreadNow(double now) const;
  bool mayFire(double now) const;
  void walkTo(engine::Vec3 where, float stopAt);
  void search(double now);
  void standAndFight(engine::Vec3 eye, double now, float distanceToFoe);
  bool seekCover(engine::Vec3 eye, double now);
  bool flank(engine::Vec3 eye, double now);
  void releaseCover();
  bool throwGrenade(engine::Vec3 eye, double now);
  struct Fight {
    Fight() = default;
    Fight(const Fight&) : Fight() {}
    Fight& operator=(const Fight&) = delete;
    std::optional<engine::Vec3> memory;  // where the foe was last seen or heard
    double memoryTime = -1e9;
    bool sent = false;       // sent hunting from the start: told where the player is
    bool sawFoe = false;     // it saw its foe at the last look
    double readyAt = 0;      // its first shot at a newly seen foe, not before
    double aimSince = 0;     // when its aim last steadied
    double lastShot = -1e9;
    double hurtAt = -1e9;    // when it was last hit
    double hiddenSince = -1;  // when a hunted foe it had seen went out of sight
    int rounds = -1;          // left in the magazine; -1: full, not yet counted
    double reloadedAt = 0;
    engine::Vec3 foeFeet, foeVelocity;
    double foeSeenFrame = -1;
    std::optional<engine::Vec3> cover;  // the spot it holds or walks to
    engine::Vec3 coverFacing;
    double coverSince = 0, peekUntil = 0, duckUntil = 0;
    std::optional<engine::Vec3> flankGoal;
    double sidestepAt = 0;
    double searchAt = 0;
    double grenadeAt = 0;
    std::optional<engine::Vec3> turnTo;  // a friendly one turns to look where it was hit from
  };
  Fight fight_;
};

}  // namespace kit
