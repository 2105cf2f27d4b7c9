// Hit points and death of an NPC character.
#include "platform/kit/NpcHealth.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/NpcBrain.h"

namespace kit {

using engine::Vec3;

// Damage lowers the hit points, tells the brain where the attack came from, then runs a death
// check that passes only while `dead` is false. Death switches off the brain and the navigation
// agent, lays the body down, calls the report and schedules the object's deactivation. The
// attack's direction and attacker are stored before the check, because death reads them for the
// fall and for `killedBy`.
std::function<void(NpcHealth&)> NpcHealth::deathReport;

NpcBrain* NpcHealth::ownBrain() {
  if (!brain) brain = get<NpcBrain>();
  return brain.get();
}

void NpcHealth::applyDamage(float amount, engine::Vec3 direction, engine::Vec3 attackerPosition,
                            engine::SceneObject* attacker, bool byPlayer, bool, engine::Rigidbody* hitBody,
                            float bodyForce) {
  if (dead) return;
  hitPoints -= amount;
  lastAttack_ = direction;
  lastAttacker_ = attacker;
  NpcBrain* mind = ownBrain();
  if (mind && mind->isActiveAndEnabled()) {
    // Damage with neither the player nor an attacker behind it, as from the one-argument overload,
    // leaves the brain undisturbed.
    if (byPlayer)
      mind->alert(attackerPosition, attacker);
    else if (attacker)
      mind->hurtFrom(attackerPosition);
  }
  deathCheck();
  // `dead` was false on entry, so true here means this very blow killed.
  if (dead && hitBody && bodyForce > 0)
    hitBody->addForce(direction.normalized() * bodyForce, engine::ForceMode::Impulse);
}

void NpcHealth::deathCheck() {
  if (dead || hitPoints > 0) return;
  // Set before the report runs, so damage dealt from inside it returns at once.
  dead = true;
  hitPoints = 0;
  killedBy = lastAttacker_;
  // The body stops where it fell.
  if (NpcBrain* mind = ownBrain()) mind->setEnabled(false);
  if (auto* agent = get<engine::NavAgent>()) agent->setEnabled(false);
  lieDown();
  if (deathReport) deathReport(*this);
  invoke(&NpcHealth::removeBody, removeBodyDelay);
}

void NpcHealth::onCreate() {
  object().getAllInChildren(parts_, true);
  // Clearing keeps the vector's capacity for the collection at death.
  parts_.clear();
}

void NpcHealth::removeBody() { object().setActive(false); }

// A body takes no more hits, leaves the mini map and lies where it fell until it is removed.
void NpcHealth::lieDown() {
  parts_.clear();
  object().getAllInChildren(parts_);
  for (engine::Collider* c : parts_) c->setEnabled(false);
  parts_.clear();
  if (auto* animator = getInChildren<engine::Animator>()) animator->setBool("Dead", true);
  if (miniMapMarker) miniMapMarker->setActive(false);
  // Also keeps `fall` from dividing by zero.
  if (fallTime <= 0) return;
  Vec3 away{lastAttack_.x, 0, lastAttack_.z};
  // A blow without horizontal direction tips the body onto its back.
  if (away.lengthSquared() < 1e-6f) away = -transform().forward();
  away = away.normalized();
  Vec3 axis = engine::cross(Vec3::up(), away);
  engine::Quat tip = engine::Quat::angleAxis(90, axis);
  // Keeps whichever quarter turn carries the upright axis towards `away`.
  if (engine::dot(tip * Vec3::up(), away) < 0) tip = engine::Quat::angleAxis(-90, axis);
  engine::Quat from = transform().rotation();
  startRoutine("Fall", fall(from, tip * from));
}

engine::Routine NpcHealth::fall(engine::Quat from, engine::Quat to) {
  for (float t = 0; t < fallTime; t += static_cast<float>(time().deltaTime)) {
    // Easing in, as a body topples.
    float s = t / fallTime;
    // Halfway through the time, s * s is 0.25, so the body has tipped 22.5 of its 90 degrees.
    transform().setRotation(engine::Quat::slerp(from, to, s * s));
    co_await engine::nextFrame();
  }
  // The loop ends without drawing the final pose, so it is set exactly here.
  transform().setRotation(to);
}

void NpcHealth::describe(engine::Describe<NpcHealth>& d) {
  d.field("hitPoints", &NpcHealth::hitPoints)
      .field("maxHitPoints", &NpcHealth::maxHitPoints)
      .field("isCompanion", &NpcHealth::isCompanion)
      .field("removeBodyDelay", &NpcHealth::removeBodyDelay)
      .field("fallTime", &NpcHealth::fallTime)
      .field("miniMapMarker", &NpcHealth::miniMapMarker)
      .field("brain", &NpcHealth::brain);
}

}  // namespace kit
