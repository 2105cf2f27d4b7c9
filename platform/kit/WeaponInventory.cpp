// The weapon inventory: slots, the starting weapon, the switching phase and the offhand throw.
#include "platform/kit/WeaponInventory.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Saturate.h"
#include "platform/kit/CarriedWeapon.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponMount.h"

namespace kit {

// Keeps one child of the holder visible as the current weapon and moves between them through a
// single routine, WeaponChange. A selection, a cycling step, an offhand throw and the return from
// an empty weapon all end in beginSwitch, which restarts that routine. While the routine waits,
// currentSlot is -1 and `switching` holds onUpdate back. A throw is followed through its flags:
// startOffhandThrow sets them, and onUpdate watches them until it can bring the earlier gun back.
int WeaponInventory::slotCount() const {
  const engine::SceneObject* holder = weaponHolder ? weaponHolder.get() : &object();
  return static_cast<int>(holder->transform.childCount());
}

engine::SceneObject* WeaponInventory::weapon(int slot) const {
  const engine::SceneObject* holder = weaponHolder ? weaponHolder.get() : &object();
  // A negative slot is turned away before the cast, which would make a huge index of it.
  return slot >= 0 ? holder->child(static_cast<std::size_t>(slot)) : nullptr;
}

CarriedWeapon* WeaponInventory::carried(int slot) const {
  engine::SceneObject* w = weapon(slot);
  return w ? w->get<CarriedWeapon>() : nullptr;
}

void WeaponInventory::onCreate() {
  if (!walker) walker = getInParent<PlayerWalker>();
  auto& settings = engine().settings();
  // Stored numbers can be anything: one past the largest stays the largest, which no slot has.
  startingSlot = sniperMode ? engine::saturatingAdd(settings.getInt("gunSelected"), 1)
                            : settings.getInt("SelectedGunIndex");
  // The gun taken on the gun screens is carried for the mission, beside what the rig gives.
  if (CarriedWeapon* w = carried(startingSlot)) w->pickUp();
  // The first weapon appears at once, without the switching phase. A slot with no weapon leaves
  // currentSlot at -1, and then there is nothing to initialize.
  showOnly(startingSlot);
  if (CarriedWeapon* w = currentCarried()) w->InitializeWeapon();
}

void WeaponInventory::showOnly(int slot) {
  for (int i = 0; i < slotCount(); ++i) weapon(i)->setActive(i == slot);
  // Called with -1, the loop above hides every weapon, since no index matches.
  currentSlot = weapon(slot) ? slot : -1;
}

void WeaponInventory::selectWeapon(int slot) {
  if (CarriedWeapon* w = carried(slot); w && !w->carried()) return;
  startingSlot = slot;
  beginSwitch(slot);
}

void WeaponInventory::pickUp(int slot) {
  // Marked as carried first, because selectWeapon refuses a weapon that is not.
  if (CarriedWeapon* w = carried(slot)) w->pickUp();
  selectWeapon(slot);
}

void WeaponInventory::beginSwitch(int slot) {
  // The pull is called off while currentSlot still names the outgoing weapon; the routine sets it
  // to -1.
  if (CarriedWeapon* w = currentCarried()) w->CancelWeaponPull(true);
  // A switch still waiting is dropped, so the last request wins and two routines never show
  // weapons in turn.
  stopRoutine("WeaponChange");
  startRoutine("WeaponChange", weaponChange(slot));
}

engine::Routine WeaponInventory::weaponChange(int slot) {
  switching = true;
  showOnly(-1);
  co_await engine::seconds(switchTime);
  // A weapon put away for being empty comes back only when it is chosen again.
  if (walker) walker->hideWeapon = false;
  displayingGrenade = false;
  showOnly(slot);
  // Still switching while the weapon sets itself up: that is what plays its ready sequence.
  if (CarriedWeapon* w = currentCarried()) {
    // The pivot is put at its starting offset before the weapon sets itself up, so the weapon
    // comes up from there.
    if (auto* mount = (weaponHolder ? weaponHolder.get() : &object())->get<WeaponMount>())
      mount->raise(w->handling().vertical);
    w->InitializeWeapon();
  }
  switching = false;
}

void WeaponInventory::selectNextWeapon() {
  int n = slotCount();
  for (int step = 1; step < n; ++step) {
    // Tries each other slot once, wrapping round: with 5 slots and slot 3 current the order is 4,
    // 0, 1, 2. While no weapon is shown, the count starts from startingSlot.
    int slot = ((currentSlot < 0 ? startingSlot : currentSlot) + step) % n;
    CarriedWeapon* w = carried(slot);
    if (w && w->carried() && w->inCycle() && slot != grenadeWeapon) {
      selectWeapon(slot);
      return;
    }
  }
}

void WeaponInventory::startOffhandThrow() {
  offhandThrow = true;
  // Set before the grenade is in the hand: onUpdate takes a cleared pull state with another slot
  // current as a throw called off.
  pullGrenadeState = true;
  grenadeThrownState = false;
  displayingGrenade = true;
  // Must be read before beginSwitch, whose routine sets currentSlot to -1.
  offhandReturnSlot = currentSlot;
  beginSwitch(grenadeWeapon);
}

void WeaponInventory::finishOffhandThrow() {
  offhandThrow = false;
  pullGrenadeState = false;
  grenadeThrownState = false;
  // If no weapon was shown when the throw began, the stored slot is -1 and the starting weapon
  // comes up instead.
  int back = offhandReturnSlot >= 0 ? offhandReturnSlot : startingSlot;
  offhandReturnSlot = -1;
  if (CarriedWeapon* w = carried(back)) w->returnFromOffhandThrow();
  beginSwitch(back);
}

void WeaponInventory::onUpdate() {
  auto* player = getInParent<InputState>();
  // The order of the tests is the order of precedence: a running switch holds back everything
  // below, and a throw holds back the weapon inputs.
  if (switching) return;
  if (offhandThrow) {
    // The grenade is gone (or the throw was called off): back to the gun.
    if (grenadeThrownState || (!pullGrenadeState && currentSlot != grenadeWeapon)) finishOffhandThrow();
    return;
  }
  CarriedWeapon* current = currentCarried();
  // An empty thrown weapon put away: bring up the starting weapon instead.
  if (current && current->spent() && walker && walker->hideWeapon && startingSlot != currentSlot) {
    beginSwitch(startingSlot);
    return;
  }
  // The input is needed only from here on, so a throw and an empty weapon are dealt with even
  // without it.
  if (!player) return;
  // With the default delay of 0.2, a pose change at 10 s holds cycling back until just after 10.2
  // s. The grenade input does not wait for this.
  bool settled = static_cast<float>(engine().time().time) > sprintSwitchTime + sprintSwitchDelay;
  CarriedWeapon* grenade = carried(grenadeWeapon);
  if (player->grenadePress && currentSlot != grenadeWeapon && grenade && grenade->carried() &&
      !grenade->spent())
    startOffhandThrow();
  else if (player->selectNextPress && settled)
    selectNextWeapon();
}

void WeaponInventory::describe(engine::Describe<WeaponInventory>& d) {
  d.field("sniperMode", &WeaponInventory::sniperMode)
      .field("switchTime", &WeaponInventory::switchTime)
      .field("startingSlot", &WeaponInventory::startingSlot)
      .field("currentSlot", &WeaponInventory::currentSlot)
      .field("switching", &WeaponInventory::switching)
      .field("weaponHolder", &WeaponInventory::weaponHolder)
      .field("grenadeWeapon", &WeaponInventory::grenadeWeapon)
      .field("offhandThrow", &WeaponInventory::offhandThrow)
      .field("pullGrenadeState", &WeaponInventory::pullGrenadeState)
      .field("grenadeThrownState", &WeaponInventory::grenadeThrownState)
      .field("displayingGrenade", &WeaponInventory::displayingGrenade)
      .field("offhandReturnSlot", &WeaponInventory::offhandReturnSlot)
      .field("sprintSwitchTime", &WeaponInventory::sprintSwitchTime)
      .field("sprintSwitchDelay", &WeaponInventory::sprintSwitchDelay)
      .field("shadeColor", &WeaponInventory::shadeColor)
      .field("sunLightObj", &WeaponInventory::sunLightObj)
      .field("waterMuzzleFlashColor", &WeaponInventory::waterMuzzleFlashColor)
      .field("walker", &WeaponInventory::walker)
      .op("selectWeapon", &WeaponInventory::selectWeapon)
      .op("selectNextWeapon", &WeaponInventory::selectNextWeapon)
      .op("pickUp", &WeaponInventory::pickUp);
}

}  // namespace kit
