// Turns the player with the look drag ("Mouse X", "Mouse Y"): yaw on the player's body, pitch on
// this object, both within limits; the weapons' recoil climbs the view through here too.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class InputState;
class PlayerController;

class MouseLook : public engine::Component {
 public:
  // The player's look speed, in percent, as stored settings: through the scope and otherwise.
  static constexpr const char* kLookSensitivityKey = "LookSensitivity";
  static constexpr const char* kScopeSensitivityKey = "ScopeSensitivity";
  static constexpr int kDefaultSensitivity = 100;

  float sensitivityX = 3, sensitivityY = 3;     // degrees per unit of the look axes
  float minimumY = -80, maximumY = 80;          // pitch limits, degrees (up is positive)
  float minimumX = -180, maximumX = 180;        // yaw limits, degrees; a whole turn or more: none
  float yaw = 0, pitch = 0;                     // the view's angles, degrees; pitch up is positive
  float recoilX = 0, recoilY = 0;               // climb still to come: sideways and upwards, degrees
  float recoilSpeed = 12;                       // share of the climb taken per second
  bool dzAiming = false;                        // dead-zone aiming: the weapon turns before the view
  engine::Ref<engine::SceneObject> playerBody;  // turned by the yaw; empty: the player in the parents
  engine::Ref<InputState> input;                // empty: found in the parents

  // Turns the view towards a world point at the next update, as a drag of the right length would.
  void lookToward(engine::Vec3 worldPoint);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<MouseLook>& d);

 private:
  float limitedYaw(float degrees) const;
  float pendingYaw_ = 0, pendingPitch_ = 0;
  float lookScale_ = 1, scopeScale_ = 1;  // the stored sensitivities, read as the scene starts
};

}  // namespace kit
