// The sniper missions' rules of a shot and of a hit: the spent sniper bullet and the fleeing
// bystanders; the kill, head-shot, innocent, police and hostage rules; the alarm of nearby NPCs;
// and their delayed steps.
#include "game/sniper/MissionFlow.h"
#include "game/sniper/SniperController.h"
#include "game/sniper/Targets.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/kit/BodyPartDamage.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcHealth.h"

namespace game {

namespace {
// These are compared with the mission manager's index, so reordering the missions means changing
// them too.
constexpr int kHostageMissionA = 5, kHostageMissionB = 16;
constexpr float kKillAllDelay = 2, kHeadBannerTime = 1;
constexpr float kAlarmRadius = 4;
constexpr float kTargetDamage = 50, kBodyPartMeasure = 100;
constexpr int kKillReward = 100, kHeadShotReward = 50;
constexpr int kHostageShots = 3;

void setBoolInParents(engine::SceneObject& o, const char* flag, bool rootMotion) {
  // The animator is looked for from the struck object upwards, since a hit can land on a child of
  // the animated body.
  if (auto* anim = o.getInParent<engine::Animator>()) {
    anim->setBool(flag, true);
    if (rootMotion) anim->applyRootMotion = true;
  }
}
}  // namespace

// FireOneShot calls this before the shot is resolved, so bystanders run even when the bullet
// misses.
void WeaponBehavior::sniperShot() {
  if (SniperController* sc = SniperController::instance.get()) sc->shotFired();
  innocents.clear();
  for (engine::SceneObject* bystander : engine().findWithTag("innocent")) {
    innocents.emplace_back(bystander);
    if (auto* anim = bystander->get<engine::Animator>()) {
      anim->setBool("run", true);
      anim->applyRootMotion = true;
      // The run's root motion carries them straight on: they turn their backs on the shot first.
      engine::Vec3 away = bystander->transform.position() - transform().position();
      // The height difference is dropped to keep the bystander upright. The length test below
      // covers one standing directly above or below the weapon, where no horizontal direction is
      // left to face.
      away.y = 0;
      if (away.lengthSquared() > 1e-6f) bystander->transform.setRotation(engine::Quat::lookRotation(away));
    }
    // The agent is switched off so that it does not steer the body while root motion moves it.
    if (auto* agent = bystander->getInParent<engine::NavAgent>()) agent->setEnabled(false);
  }
}

// The rules are tested one after another, not as alternatives, so one hit can trigger several,
// such as a head shot that also kills a target. Most look only at components on the struck object
// itself.
void WeaponBehavior::sniperHit(engine::SceneObject& struck, engine::Vec3 point) {
  engine().log().info(struck.name);
  SniperController* sc = SniperController::instance.get();
  auto* target = struck.get<enemyHealth>();

  // Without a mission manager the index is -1, which matches neither hostage mission.
  int mission = gamePlayManager::instance ? gamePlayManager::instance->index : -1;
  if ((mission == kHostageMissionA || mission == kHostageMissionB) && !target) {
    engine().log().info("all dead");
    if (sc) sc->inncentDiesTime();
    // The hostages die two seconds later, not within this hit.
    invoke(&WeaponBehavior::killAll, kKillAllDelay);
  }

  enemies.clear();
  engine::SceneObject* player = engine().find("FPS Player");
  for (kit::NpcBrain* brain : engine().findAll<kit::NpcBrain>()) {
    // The list takes in every brain found, near or far; only the alarm depends on distance. dis is
    // overwritten each time and ends up holding the distance of the last one.
    enemies.emplace_back(brain);
    dis = engine::distance(point, brain->transform().position());
    // The shot landing this close is heard: the brain turns on the player at once.
    if (dis <= kAlarmRadius) {
      turnOn(*brain, player);
      brain->alert(point, player);
    }
  }

  if (struck.get<innocent>()) {
    if (sc) sc->killInnocent();
    setBoolInParents(struck, "kill", true);
    // The agent stays enabled but gets no speed, so the body stops where it was hit.
    if (auto* agent = struck.getInParent<engine::NavAgent>()) agent->speed = 0;
  }
  if (struck.get<police>()) {
    if (sc) sc->killOfficer();
    setBoolInParents(struck, "kill", false);
  }
  bool head = struck.get<game::headShot>() != nullptr;
  if (head) {
    headShotReward += kHeadShotReward;
    if (headShot) {
      // The banner is activated before its flag is set, since an inactive animator would not play.
      // headBoolFalse undoes both steps a second later.
      headShot->setActive(true);
      if (auto* banner = headShot->get<engine::Animator>()) banner->setBool("head", true);
    }
    if (auto* sound = get<engine::AudioSource>()) sound->play();
    invoke(&WeaponBehavior::headBoolFalse, kHeadBannerTime);
  }
  if (target) {
    // Each hit takes 50, so a target with 100 health falls on the second one. Reaching exactly 0
    // counts as dead.
    target->health -= kTargetDamage;
    if (target->health <= 0) {
      missionCompleteReward += kKillReward;
      target->dead();
      if (auto* body = struck.getInParent<falseColliders>()) body->bloodBoolFunc();
    }
  }
  if (struck.get<kit::BodyPartDamage>()) {
    // Measured before this hit's damage, which the layer step applies after.
    auto* npc = struck.getInParent<kit::NpcHealth>();
    // The hit is judged as if it took 100 points: 150 leaves 50 and the body survives, while 100
    // leaves 0 and it dies. Without an NpcHealth the result is -100, which counts as a kill. A
    // head shot kills whatever is left.
    float left = (npc ? npc->hitPoints : 0) - kBodyPartMeasure;
    engine().log().info(std::to_string(left));
    if (head || left <= 0)
      if (auto* owner = struck.getInParent<enemyHealth>()) {
        missionCompleteReward += kKillReward;
        owner->dead();
      }
  }
}

void WeaponBehavior::killAll() {
  for (engine::SceneObject* bystander : engine().findWithTag("innocent"))
    if (auto* anim = bystander->getInChildren<engine::Animator>()) {
      anim->setBool("dead", true);
      anim->setBool("kill", true);
    }
  // The shots run as a routine of their own, so the animations start at once and the sounds follow
  // over time.
  startRoutine("playFireSound", playFireSound());
}

engine::Routine WeaponBehavior::playFireSound() {
  for (int shot = 0; shot < kHostageShots; ++shot) {
    // The source is looked up for every shot, because the scene may change during the one-second
    // waits. If it is absent that shot is silent, but the timing goes on.
    if (engine::SceneObject* o = engine().find("fireAudio"))
      if (auto* sound = o->get<engine::AudioSource>()) sound->play();
    co_await engine::seconds(1);
  }
}

// The banner's animation ends with it out of sight.
void WeaponBehavior::headBoolFalse() {
  // This runs a second after the hit, so the banner is tested again before use.
  if (!headShot) return;
  // The flag is cleared while the banner is still active, and only then is the object switched
  // off.
  if (auto* banner = headShot->get<engine::Animator>()) banner->setBool("head", false);
  headShot->setActive(false);
}

}  // namespace game
