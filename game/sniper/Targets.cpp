// Targets, walkers, the attacker, the shoot-out, the trigger volumes and a target's body.
#include "game/sniper/Targets.h"

#include "game/ambient/Facing.h"
#include "game/sniper/MissionFlow.h"
#include "game/sniper/SniperController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/BodyPartDamage.h"
#include "platform/kit/NpcBrain.h"

namespace game {

namespace {
// The lifetimes and delays are in seconds, as invoke() takes them; kCameraGlide is the share of
// the remaining distance covered per frame.
constexpr float kBodyLifetime = 10, kCompletionDelay = 0.3f, kBloodDelay = 2, kHuntDelay = 0.5f;
constexpr float kCameraGlide = 0.125f;
constexpr float kAlertRange = 1000;
const engine::Vec3 kFullPool{0.3f, 0.3f, 0.3f};

// Null while no controller is registered, so callers test it before use.
SniperController* controller() { return SniperController::instance.get(); }
}  // namespace

// The kit keeps sight apart from the attack range: a brain turned on sees as far as it shoots.
void turnOn(kit::NpcBrain& brain, engine::SceneObject* target) {
  brain.playerTransform = target;
  brain.shootRange = brain.attackRange = brain.listenRange = brain.sightRange = kAlertRange;
}

// Does nothing for a null object or one without an animator, so callers can pass a search result
// straight in. Root motion is only ever switched on here; passing false leaves it as it was.
void setAnimFlag(engine::SceneObject* object, const char* flag, bool value, bool rootMotion) {
  auto* anim = object ? object->getInChildren<engine::Animator>() : nullptr;
  if (!anim) return;
  anim->setBool(flag, value);
  if (rootMotion) anim->applyRootMotion = true;
}

// ---- targets ---------------------------------------------------------------------------------

void enemyHealth::onCreate() {
  // References already set are kept; otherwise the search goes up the hierarchy, because this part
  // sits on a joint below the animator and agent.
  if (!anim) anim = getInParent<engine::Animator>();
  if (!agent) agent = getInParent<engine::NavAgent>();
}

// Counts the death first, then stops the body, and last decides whether this death completes the
// mission. The count is kept in a local so the later test uses this death's own number.
void enemyHealth::dead() {
  if (engine::SceneObject* girl = engine().find("afraidGirl")) setAnimFlag(girl, "run1", true);
  int count = ++gamePlayManager::enemyCount;
  if (anim) {
    anim->setBool("dead", true);
    if (agent) agent->speed = 0;
    anim->applyRootMotion = true;
  }
  // The part outlives the completion delay of 0.3 s, so missionComplete() can still run on it and
  // onUpdate() can move the camera until the part is destroyed.
  invoke(&enemyHealth::destroySelf, kBodyLifetime);
  // The part rides on a joint of the body; the body's root holds its colliders and its brain.
  if (auto* body = getInParent<falseColliders>()) {
    body->falseColliderFunc();
    // A dead armed target stops thinking, so it shoots nobody from the ground.
    std::vector<kit::NpcBrain*> brains;
    body->object().getAllInChildren(brains, true);
    for (kit::NpcBrain* brain : brains) brain->setEnabled(false);
  }
  if (object().compareTag("Flesh")) {
    std::vector<kit::BodyPartDamage*> parts;
    object().getAllInChildren(parts, true);
    // Removes the damage components, not the objects that carry them, so the body stays visible
    // while its parts stop taking damage through them.
    for (kit::BodyPartDamage* part : parts) engine().destroy(*part);
  }
  // The death that first reaches the mission's number completes it, unless the mission has failed.
  auto* watcher = getInParent<checkEnemyDead>();
  // Equality lets one death through: with totalEnemies at 3, deaths 1 and 2 return here, the third
  // goes on, and a fourth returns again.
  if (!watcher || count != watcher->totalEnemies) return;
  // Asked only after the count matches, since recordCompletion() settles the outcome. Without a
  // controller the completion goes ahead.
  if (controller() && !controller()->recordCompletion()) return;
  invoke(&enemyHealth::missionComplete, kCompletionDelay);
}

void enemyHealth::destroySelf() { engine().destroy(object()); }

void enemyHealth::missionComplete() {
  if (auto* watcher = getInParent<checkEnemyDead>()) watcher->camTrue();
  // Without a camera tagged "cutScene" camBool stays false and onUpdate() keeps idle; camTrue()
  // has already run by then.
  auto cameras = engine().findWithTag("cutScene");
  if (cameras.empty()) return;
  cam = cameras.front();
  // The camera starts at the part itself, and onUpdate() then draws it out to the offset.
  cam->transform.setPosition(transform().position());
  camBool = true;
}

void enemyHealth::onUpdate() {
  if (!camBool || !cam) return;
  engine::Vec3 goal = transform().position() + offset;
  // Covers an eighth of the remaining way per frame. With the default offset and a still body, the
  // height above the part goes from 0 to 0.5, then to 0.9375, nearing 4. The goal is worked out
  // afresh each frame because the body may still move.
  cam->transform.setPosition(engine::lerp(cam->transform.position(), goal, kCameraGlide));
  if (auto* facing = cam->get<lookAt>()) facing->getTransform(&object());
}

void enemyHealth::onTriggerEnter(engine::Collider& other) {
  if (other.object().compareTag("escape")) {
    if (controller()) controller()->escape();
  } else if (other.object().compareTag("sucide")) {
    goOff();
  }
}

void enemyHealth::goOff() {
  // Every collider of the bomber meets the volume; the first one sets it off.
  if (parent && parent->destroyQueued()) return;
  // The failure is recorded before the blast and the bystanders' animation, so a completion asked
  // for afterwards is refused.
  if (controller()) controller()->bombBlast();
  if (blast) engine().instantiate(*blast.get(), transform().position(), engine::Quat{});
  for (engine::SceneObject* bystander : engine().findWithTag("innocent")) setAnimFlag(bystander, "kill", true);
  // Queuing the parent's destruction is what makes the guard at the top turn away the bomber's
  // other colliders.
  if (parent) engine().destroy(*parent);
}

void enemyHealth::describe(engine::Describe<enemyHealth>& d) {
  d.field("health", &enemyHealth::health)
      .field("anim", &enemyHealth::anim)
      .field("agent", &enemyHealth::agent)
      .field("blast", &enemyHealth::blast)
      .field("parent", &enemyHealth::parent)
      .field("offset", &enemyHealth::offset)
      .field("cam", &enemyHealth::cam)
      .field("camBool", &enemyHealth::camBool)
      .op("dead", &enemyHealth::dead)
      .op("missionComplete", &enemyHealth::missionComplete);
}

// ---- a target's body -------------------------------------------------------------------------

void falseColliders::onCreate() {
  // Gathers the capsules once, at creation, and replaces whatever the list held. A collider added
  // to the body later is not switched off by falseColliderFunc().
  std::vector<engine::CapsuleCollider*> found;
  object().getAllInChildren(found, true);
  colliders.assign(found.begin(), found.end());
}

void falseColliders::falseColliderFunc() {
  for (auto& c : colliders)
    if (c) c->setEnabled(false);
}

// Growth starts two seconds after the call, when startBlood() sets bloodBool; from then on
// onUpdate() does the scaling.
void falseColliders::bloodBoolFunc() { invoke(&falseColliders::startBlood, kBloodDelay); }

void falseColliders::onUpdate() {
  if (!bloodBool || !blood) return;
  // Each frame closes the fraction bloodFlow of the gap to full size. At the default 0.01, a pool
  // starting from zero scale reaches 0.003, then 0.00597, so it spreads quickly at first and slows
  // down.
  blood->transform.setLocalScale(engine::lerp(blood->transform.localScale(), kFullPool, bloodFlow));
}

void falseColliders::describe(engine::Describe<falseColliders>& d) {
  d.field("colliders", &falseColliders::colliders)
      .field("blood", &falseColliders::blood)
      .field("bloodBool", &falseColliders::bloodBool)
      .field("bloodFlow", &falseColliders::bloodFlow)
      .op("bloodBoolFunc", &falseColliders::bloodBoolFunc)
      .op("falseColliderFunc", &falseColliders::falseColliderFunc);
}

// ---- walkers ---------------------------------------------------------------------------------

static bool arrived(const engine::NavAgent& agent, float extra) {
  // `extra` widens the agent's own stopping distance: with 0.5 and an extra of 1, an agent 1.5
  // away has arrived.
  return agent.remainingDistance() <= agent.stoppingDistance + extra;
}

void enemyNPC::onCreate() {
  if (!agent) agent = get<engine::NavAgent>();
  if (!anim) anim = getInChildren<engine::Animator>();
  // Comes after the agent lookup, since setDestination() does nothing without an agent.
  setDestination();
}

void enemyNPC::setDestination() {
  // Passes on the position as it is now; if the destination object moves, this has to be called
  // again for the walker to follow.
  if (agent && destination) agent->setDestination(destination->transform.position());
}

void enemyNPC::onUpdate() {
  if (!agent || !agent->isActiveAndEnabled() || once || !arrived(*agent, setAnim)) return;
  if (anim) {
    anim->setBool("idle", true);
    anim->setBool("walk", false);
  }
  // In the ninth mission the idle pose is set again every frame in range.
  once = !(gamePlayManager::instance && gamePlayManager::instance->index == 8);
}

void enemyNPC::describe(engine::Describe<enemyNPC>& d) {
  d.field("destination", &enemyNPC::destination)
      .field("setAnim", &enemyNPC::setAnim)
      .field("agent", &enemyNPC::agent)
      .field("anim", &enemyNPC::anim)
      .field("once", &enemyNPC::once)
      .op("setDestination", &enemyNPC::setDestination);
}

// ---- the attacker ----------------------------------------------------------------------------

engine::Ref<enemyNPC2> enemyNPC2::instance;

void enemyNPC2::onCreate() {
  // The trigger volume reaches the attacker through this reference; if several exist, the last one
  // created holds it.
  instance = this;
  if (!agent) agent = get<engine::NavAgent>();
  if (!anim) anim = getInChildren<engine::Animator>();
  if (agent && destination) agent->setDestination(destination->transform.position());
}

void enemyNPC2::onUpdate() {
  // Stands before the `once` test, so the standing figure is held idle and still in every frame,
  // even while the attacker is disarmed.
  if (standAnim) {
    standAnim->setBool("idle", true);
    standAnim->setBool("walk", false);
  }
  if (standAgent) standAgent->speed = 0;
  if (!agent || !agent->isActiveAndEnabled() || once) return;
  engine().log().info("remaining: " + std::to_string(agent->remainingDistance()));
  engine().log().info("stopping: " + std::to_string(agent->stoppingDistance));
  // Past this point the attacker fires: the aim pose, the innocent's death, the sound and the
  // mission failure all fall in the same frame.
  if (!arrived(*agent, setAnim)) return;
  if (anim) {
    anim->setBool("aim", true);
    anim->setBool("walk", false);
  }
  if (innocentAnim) {
    innocentAnim->setBool("kill", true);
    innocentAnim->applyRootMotion = true;
  }
  if (bulletFire) bulletFire->play();
  if (controller()) controller()->innocentDies();
  // Disarms the attacker again, so one arming gives one shot; setDes() is what rearms it.
  once = true;
}

// Arms the attacker: clearing `once` lets onUpdate() test for arrival, and the speed sets it
// walking. The destination is not touched; it was given in onCreate().
void enemyNPC2::setDes() {
  if (anim) {
    anim->setBool("aim", false);
    anim->setBool("idle", false);
    anim->setBool("walk", true);
  }
  once = false;
  if (agent) agent->speed = 1;
}

void enemyNPC2::describe(engine::Describe<enemyNPC2>& d) {
  d.field("destination", &enemyNPC2::destination)
      .field("setAnim", &enemyNPC2::setAnim)
      .field("agent", &enemyNPC2::agent)
      .field("anim", &enemyNPC2::anim)
      .field("innocentAnim", &enemyNPC2::innocentAnim)
      .field("bulletFire", &enemyNPC2::bulletFire)
      .field("standAnim", &enemyNPC2::standAnim)
      .field("standAgent", &enemyNPC2::standAgent)
      .field("once", &enemyNPC2::once)
      .op("setDes", &enemyNPC2::setDes);
}

// ---- trigger volumes -------------------------------------------------------------------------

void enemyAttack::onTriggerEnter(engine::Collider& other) {
  // The marker must be on the entering collider's own object; parents are not searched.
  if (other.object().get<innocent>() && enemyNPC2::instance) enemyNPC2::instance->setDes();
}

void enemyEscape::onTriggerEnter(engine::Collider& other) {
  if (other.object().get<enemyHealth>() && controller()) controller()->escape();
}

void bombBlast::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag("Flesh")) return;
  engine().log().info("blast");
  if (bombEffect) bombEffect->setActive(true);
  if (controller()) controller()->bombBlast();
}

void bombBlast::describe(engine::Describe<bombBlast>& d) { d.field("bombEffect", &bombBlast::bombEffect); }

// ---- the police shoot-out --------------------------------------------------------------------

void npcBadController::arm(const std::vector<Obj>& group, std::size_t officer) const {
  // An index past the end of the list gives a null target. turnOn() still runs then, so the brain
  // gets its wide ranges but no one to go after.
  engine::SceneObject* target = officer < police.size() ? police[officer].get() : nullptr;
  for (const Obj& npc : group)
    if (auto* brain = npc ? npc->get<kit::NpcBrain>() : nullptr) turnOn(*brain, target);
}

void npcBadController::hunt(const std::vector<Obj>& group) const {
  for (const Obj& npc : group)
    if (auto* brain = npc ? npc->get<kit::NpcBrain>() : nullptr) brain->huntPlayer = true;
}

// Each group gets its own officer: npc1 the first, npc2 the second. Targets are set now and the
// hunt begins half a second later in jFunc(), while the countdown starts at once.
void npcBadController::IFunc() {
  arm(npc1, 0);
  arm(npc2, 1);
  start = true;
  invoke(&npcBadController::jFunc, kHuntDelay);
}

void npcBadController::jFunc() {
  hunt(npc1);
  hunt(npc2);
}

void npcBadController::onUpdate() {
  if (!start) return;
  time -= Component::time().deltaTime;
  // `once` keeps the failure from being reported twice, even if IFunc() sets `start` again after
  // the time has run out.
  if (time > 0 || once) return;
  start = false;
  once = true;
  engine().log().info("gameOver");
  if (controller()) controller()->PoliceMissionFail();
}

void npcBadController::describe(engine::Describe<npcBadController>& d) {
  d.field("npc1", &npcBadController::npc1)
      .field("npc2", &npcBadController::npc2)
      .field("police", &npcBadController::police)
      .field("time", &npcBadController::time)
      .field("start", &npcBadController::start)
      .field("once", &npcBadController::once)
      .op("IFunc", &npcBadController::IFunc)
      .op("jFunc", &npcBadController::jFunc);
}

}  // namespace game
