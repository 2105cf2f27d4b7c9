// The first-person player: hit points and death, the forward look ray, the hit marker, backstabs
// (and their slow motion) and the auto-fire switch.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/kit/CarriedWeapon.h"

namespace kit {

class AimState;
class Crosshair;
class ImpactEffects;
class InputState;
class MouseLook;
class PlayerWalker;
class WeaponInventory;
class WeaponMount;

class PlayerController : public engine::Component {
 public:
  float hitPoints = 100;
  float maxHitPoints = 100;
  bool dead = false;
  bool sniperMode = false;  // the player of a sniper mission
  bool scopeRaised = false;  // a sniper scope is up: the view zooms as while the aim control is held
  bool autoFire = false;    // the auto-fire switch; its initial state is a scene value
  engine::Ref<engine::SceneObject> autoFireOnButton, autoFireOffButton;
  float forwardRayLength = 200;
  engine::LayerMask forwardRayMask{~0u};
  engine::Ref<engine::SceneObject> view;  // where the forward ray starts; empty: this object

  bool zoomed = false;       // the player aims down the sights (the aiming state sets it)
  bool canBackstab = false;  // a melee weapon is behind an unaware enemy
  float backstabRange = 2;   // metres from the enemy's back
  // A backstab that lands with a weapon that asks for it slows time for a moment (real seconds).
  float backstabTimeScale = 0.3f, backstabSlomoTime = 0.6f;
  // The crosshair, shown as the current weapon asks while aiming and while not; `crosshairShown`
  // is the answer of this frame.
  engine::Ref<Crosshair> crosshair;
  bool crosshairShown = true;

  // The player's parts; empty ones are found at creation (on this object, else in the scene).
  engine::Ref<PlayerWalker> walker;
  engine::Ref<AimState> aimState;
  engine::Ref<WeaponInventory> inventory;
  engine::Ref<InputState> input;
  engine::Ref<MouseLook> mouseLook;
  engine::Ref<ImpactEffects> impactEffects;
  engine::Ref<WeaponMount> weaponMount;
  engine::Ref<engine::SceneObject> ammoDisplayObj, ammoDisplayShadowObj;  // carry AmmoDisplay
  engine::Ref<engine::SceneObject> canvas;  // the on-screen controls and crosshair

  // Filled every frame from the forward ray.
  engine::Ref<engine::SceneObject> forwardHit;
  std::string forwardHitTag;
  bool autoFireHeld = false;  // the ray rests on a hit box with auto-fire on: fire is held this frame

  bool metalOnce = false;   // set when the "what is that" line played; clears itself after 3 s
  double hitTime = -1;      // when the player last hit something (the hit marker)
  double damageTime = -1;   // when the player was last hurt from somewhere (the damage cue)
  engine::Vec3 damageFrom;  // where that attack came from

  // What the game does when the player dies; installed at mission start.
  static std::function<void(PlayerController&)> deathReport;
  // What the game does with the forward ray's hit each frame.
  static std::function<void(PlayerController&)> lookReport;
  // Casts the forward ray; installed by whoever provides physics (empty: nothing is hit).
  static std::function<engine::SceneObject*(PlayerController&, engine::Vec3 origin, engine::Vec3 dir,
                                            float length)>
      forwardRay;

  // Hit points fall; at 0 the player dies once, dropping whatever the weapon was winding up.
  void applyDamage(float amount);
  // Damage from an attacker at `from`, which the damage cue points at: a raised block stops its share
  // when it faces the attacker.
  void applyDamage(float amount, engine::Vec3 from, bool melee = false);
  bool alive() const { return hitPoints >= 1; }
  bool slomoActive() const { return slomoUntil_ >= 0; }
  void resolveParts();
  // The forward ray's line: the current weapon's aim (where the crosshair is), else the view's.
  AimLine lookLine() const;
  void setMetalOnce();
  void updateHitTime();
  void AutoFireOn();
  void AutoFireOff();

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

  static void describe(engine::Describe<PlayerController>& d);

 private:
  double slomoUntil_ = -1;  // unscaled time the backstab's slow motion ends; -1: none
  void endSlomo();
  void clearMetalOnce() { metalOnce = false; }
  void updateBackstab();
  void showAutoFireButtons();
};

}  // namespace kit
