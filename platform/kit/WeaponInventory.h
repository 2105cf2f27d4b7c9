// The weapons the player carries: one slot per child of the weapon holder, a starting slot from the
// stored settings (carried from then on), a short switching phase between weapons after which the
// weapon pivot on the holder raises the new one as it is held (upright or not), and the offhand
// grenade throw.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class CarriedWeapon;
class PlayerWalker;

class WeaponInventory : public engine::Component {
 public:
  bool sniperMode = false;   // starts with slot "gunSelected" + 1 instead of "SelectedGunIndex"
  float switchTime = 0.35f;  // seconds between hiding one weapon and showing the next
  int startingSlot = 0;      // the slot selected last; the weapon shown after a switch
  int currentSlot = -1;      // the slot whose weapon is shown now; -1 while switching
  bool switching = false;
  // The object whose children are the slots; empty: this object.
  engine::Ref<engine::SceneObject> weaponHolder;

  // The grenade: its slot, and the states of a throw made without putting the gun away.
  int grenadeWeapon = 12;
  bool offhandThrow = false;        // a throw is under way; the gun comes back after it
  bool pullGrenadeState = false;    // the grenade is being wound up (the grenade input is held)
  bool grenadeThrownState = false;  // the grenade has left the hand
  bool displayingGrenade = false;   // the grenade is being brought up and cannot be wound up yet
  int offhandReturnSlot = -1;       // the slot to go back to after the throw

  float sprintSwitchTime = 0;      // when the weapon last went into or out of the sprint pose
  float sprintSwitchDelay = 0.2f;  // no cycling this soon after a sprint pose change

  // Look of the carried weapons.
  engine::Color shadeColor{0.45f, 0.45f, 0.5f, 1};             // the tint of a weapon in shadow
  engine::Ref<engine::SceneObject> sunLightObj;                // the sun the weapons test for shadow
  engine::Color waterMuzzleFlashColor{0.35f, 0.55f, 0.7f, 1};  // the muzzle flash under water

  engine::Ref<PlayerWalker> walker;  // hides and shows the weapon; empty: found in the parents

  int slotCount() const;
  // The weapon object of a slot; empty past the list.
  engine::SceneObject* weapon(int slot) const;
  engine::SceneObject* currentWeapon() const { return weapon(currentSlot); }
  CarriedWeapon* carried(int slot) const;
  CarriedWeapon* currentCarried() const { return carried(currentSlot); }
  // Stores the slot as the starting weapon, then switches to it; a weapon the player doesn't carry
  // can't be selected.
  void selectWeapon(int slot);
  // The weapon of the slot is carried from now on, and selected.
  void pickUp(int slot);
  // The next carried weapon after the current one that takes part in cycling.
  void selectNextWeapon();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<WeaponInventory>& d);

 private:
  engine::Routine weaponChange(int slot);
  void beginSwitch(int slot);
  void showOnly(int slot);
  void startOffhandThrow();
  void finishOffhandThrow();
};

}  // namespace kit
