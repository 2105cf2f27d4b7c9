// The player's camera: first person at the eyes or third person behind the character, the easing
// back of the view after a weapon kick, a lean through a backstab's slow motion, and a slow orbit of
// the player while it is rotating.
#pragma once

#include "platform/engine/Engine.h"

namespace kit {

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

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<PlayerCamera>& d);

 private:
  float orbit_ = 0;
};

}  // namespace kit
