// The weapon inventory: slots, the starting weapon and the switching phase.
#include "platform/kit/WeaponInventory.h"

namespace kit {

engine::SceneObject* WeaponInventory::weapon(int slot) const {
  return slot >= 0 ? transform().child(static_cast<std::size_t>(slot)) : nullptr;
}

void WeaponInventory::onCreate() {
  auto& settings = engine().settings();
  startingSlot = sniperMode ? settings.getInt("gunSelected") + 1 : settings.getInt("SelectedGunIndex");
  showOnly(startingSlot);
}

void WeaponInventory::showOnly(int slot) {
  for (int i = 0; i < slotCount(); ++i) weapon(i)->setActive(i == slot);
  currentSlot = weapon(slot) ? slot : -1;
}

void WeaponInventory::selectWeapon(int slot) {
  startingSlot = slot;
  stopRoutine("WeaponChange");
  startRoutine("WeaponChange", weaponChange(slot));
}

engine::Routine WeaponInventory::weaponChange(int slot) {
  switching = true;
  showOnly(-1);
  co_await engine::seconds(switchTime);
  showOnly(slot);
  switching = false;
}

void WeaponInventory::describe(engine::Describe<WeaponInventory>& d) {
  d.field("sniperMode", &WeaponInventory::sniperMode)
      .field("switchTime", &WeaponInventory::switchTime)
      .field("startingSlot", &WeaponInventory::startingSlot)
      .field("currentSlot", &WeaponInventory::currentSlot)
      .field("switching", &WeaponInventory::switching)
      .op("selectWeapon", &WeaponInventory::selectWeapon);
}

}  // namespace kit
