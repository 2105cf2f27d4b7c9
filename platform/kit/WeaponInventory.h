// The weapons the player carries: one slot per child of the inventory object, a starting slot
// from the stored settings, and a short switching phase between weapons.
#pragma once

#include "platform/engine/Engine.h"

namespace kit {

class WeaponInventory : public engine::Component {
 public:
  bool sniperMode = false;    // starts with slot "gunSelected" + 1 instead of "SelectedGunIndex"
  float switchTime = 0.35f;   // seconds between hiding one weapon and showing the next
  int startingSlot = 0;       // the slot selected last; the weapon shown after a switch
  int currentSlot = -1;       // the slot whose weapon is shown now; -1 while switching
  bool switching = false;

  int slotCount() const { return static_cast<int>(transform().childCount()); }
  // The weapon object of a slot; empty past the list.
  engine::SceneObject* weapon(int slot) const;
  engine::SceneObject* currentWeapon() const { return weapon(currentSlot); }
  // Stores the slot as the starting weapon, then switches to it.
  void selectWeapon(int slot);

  void onCreate() override;

  static void describe(engine::Describe<WeaponInventory>& d);

 private:
  engine::Routine weaponChange(int slot);
  void showOnly(int slot);
};

}  // namespace kit
