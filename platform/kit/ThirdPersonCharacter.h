// The player's body as the third-person view shows it: the model is shown only in that view and
// its animator follows the walker's movement.
#pragma once

#include "platform/engine/Engine.h"

namespace engine {
class Animator;
}

namespace kit {

class PlayerCamera;
class PlayerWalker;

class ThirdPersonCharacter : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> model;  // shown in the third-person view only
  engine::Ref<engine::Animator> animator;  // gets "Speed", "Crouch" and "Prone"
  engine::Ref<PlayerCamera> camera;        // empty: found in the scene
  engine::Ref<PlayerWalker> walker;        // empty: found in the parents

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<ThirdPersonCharacter>& d);
};

}  // namespace kit
