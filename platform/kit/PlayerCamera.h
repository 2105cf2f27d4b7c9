// The player's camera: first person at the eyes or third person behind the character, the easing
// back of the view after a weapon kick, a dip that rises with a weapon coming up, a nod as a draw or
// a throw is let go, a lean through a backstab's slow motion, and a slow orbit of the player while
// it is rotating.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class CarriedWeapon;
class ThirdPersonCharacter;
class ViewAnimOffsets;

class PlayerCamera : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> playerObj;     // the player; empty: the player in the parents
  engine::Ref<engine::SceneObject> weaponObj;     // the weapon holder with the weapons' audio sources
  engine::Ref<ThirdPersonCharacter> thirdPerson;  // empty: found under the player
  engine::Ref<ViewAnimOffsets> animOffsets;       // empty: found in the scene
  bool thirdPersonChosen = false;                 // the player picked the third-person view (the view input)
  bool thirdPersonActive = false;                 // the view is behind the character
  bool rotating = false;                          // the camera orbits the player; weapons hold their fire
  float zoomDistance = 2.5f;                      // metres behind the character in the third-person view
  float orbitSpeed = 30;                          // degrees a second while rotating
  float kickRecovery = 6;                         // share of a kick the view eases back per second
  float backstabLean = 6;                         // degrees the view rolls in a backstab's slow motion
  float readyDip = 3;                             // degrees the view is lowered as a weapon starts coming up
  float releaseNod = 2, releaseNodTime = 0.3f;    // the nod forwards as a draw or a throw is let go

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<PlayerCamera>& d);

 private:
  float weaponPitch(const CarriedWeapon* weapon);

  float orbit_ = 0;
  const CarriedWeapon* lastWeapon_ = nullptr;
  float lastSinceRelease_ = 0;
  bool released_ = false;  // a release of the current weapon was seen, so its nod may play
};

}  // namespace kit
