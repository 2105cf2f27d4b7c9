// What the kit asks of a weapon the player carries. The game's weapon behaviour implements it; the
// inventory, the walker, the aiming state and the NPC brains reach the weapon only through here.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class CarriedWeapon : public engine::Component {
 public:
  // The inventory calls this each time the weapon becomes the current one.
  virtual void InitializeWeapon() = 0;
  // Drops a bow draw or a wound-up throw; `neutralAnim` returns the model to its neutral pose.
  virtual void CancelWeaponPull(bool neutralAnim) = 0;
  // A reload asked for during a sprint; true when one was started (the walker then ends the sprint).
  virtual bool CheckForReload() = 0;

  virtual bool carried() const = 0;  // the player has picked it up
  virtual bool inCycle() const = 0;  // weapon cycling stops at it
  virtual bool spent() const = 0;    // a thrown weapon with nothing left to throw
  virtual bool aimable() const = 0;  // the aim input aims it
  virtual float aimFieldOfView() const = 0;
  virtual bool noisyShot() const = 0;  // it fired a moment ago, loud enough for NPCs to hear
  // The next selection follows an offhand throw: the weapon comes up faster and quietly.
  virtual void returnFromOffhandThrow() = 0;
};

}  // namespace kit
