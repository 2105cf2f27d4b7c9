// The people of a sniper mission and what they do: targets that die, escape or blow themselves up;
// walkers; the attacker and its trigger; the police shoot-out; escape and bomb triggers; a target's
// body with its blood pool; and the markers that tell the rifle what a collider is.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"

namespace engine {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace engine

namespace kit {
class NpcBrain;
}

namespace game {

// Markers.
class headShot : public engine::Component {};     // a target's head collider
class innocent : public engine::Component {};     // a bystander's collider
class police : public engine::Component {};       // a police officer's collider
class sniperAim : public engine::Component {};    // the scope crosshair, hidden at completion
class hostagesDead : public engine::Component {};  // kept for the scenes; nothing reads it
class suitCase : public engine::Component {};      // kept for the scenes; nothing reads it

class enemyHealth : public engine::Component {
 public:
  using Obj = engine::Ref<engine::SceneObject>;

  float health = 100;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::NavAgent> agent;
  engine::TemplateRef blast;
  Obj parent;
  engine::Vec3 offset{0, 4, 4};
  Obj cam;
  bool camBool = false;

  void dead();
  void missionComplete();

  void onCreate() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describe<enemyHealth>& d);

 private:
  void destroySelf();
  void goOff();
};

class falseColliders : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Collider>> colliders;
  engine::Ref<engine::SceneObject> blood;
  bool bloodBool = false;
  float bloodFlow = 0.01f;

  void bloodBoolFunc();
  void falseColliderFunc();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<falseColliders>& d);

 private:
  void startBlood() { bloodBool = true; }
};

class enemyNPC : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> destination;
  float setAnim = 0;
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::Animator> anim;
  bool once = false;

  void setDestination();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<enemyNPC>& d);
};

class enemyNPC2 : public engine::Component {
 public:
  static engine::Ref<enemyNPC2> instance;

  engine::Ref<engine::SceneObject> destination;
  float setAnim = 0;
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Animator> innocentAnim;
  engine::Ref<engine::AudioSource> bulletFire;
  engine::Ref<engine::Animator> standAnim;
  engine::Ref<engine::NavAgent> standAgent;
  bool once = true;  // disarmed until an innocent enters its trigger

  void setDes();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<enemyNPC2>& d);
};

class enemyAttack : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
};

class enemyEscape : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
};

class bombBlast : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> bombEffect;

  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describe<bombBlast>& d);
};

class npcBadController : public engine::Component {
 public:
  using Obj = engine::Ref<engine::SceneObject>;

  std::vector<Obj> npc1, npc2;
  std::vector<Obj> police;  // the two officers
  float time = 30;          // seconds of the countdown
  bool start = false;
  bool once = false;

  void IFunc();
  void jFunc();

  void onUpdate() override;

  static void describe(engine::Describe<npcBadController>& d);

 private:
  void arm(const std::vector<Obj>& group, std::size_t officer) const;
  void hunt(const std::vector<Obj>& group) const;
};

// The NPC brains alerted by a shot or a shoot-out go after their target from afar.
void turnOn(kit::NpcBrain& brain, engine::SceneObject* target);
// Sets one animator flag on the first animator of the object or its children.
void setAnimFlag(engine::SceneObject* object, const char* flag, bool value, bool rootMotion = false);

}  // namespace game
