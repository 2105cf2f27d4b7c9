// The player's third-person body.
#include "platform/kit/ThirdPersonCharacter.h"

#include <cmath>

#include "platform/engine/anim/Animator.h"
#include "platform/kit/PlayerCamera.h"
#include "platform/kit/PlayerWalker.h"

namespace kit {

void ThirdPersonCharacter::onCreate() {
  if (!camera) camera = engine().findFirst<PlayerCamera>();
  if (!walker) walker = getInParent<PlayerWalker>();
}

void ThirdPersonCharacter::onUpdate() {
  bool shown = camera && camera->thirdPersonActive;
  if (model && model->activeSelf() != shown) model->setActive(shown);
  if (!animator || !walker) return;
  float speed = std::sqrt(walker->inputX * walker->inputX + walker->inputY * walker->inputY);
  animator->setFloat("Speed", walker->sprintActive ? speed * 2 : speed);
  animator->setBool("Crouch", walker->crouched);
  animator->setBool("Prone", walker->prone);
}

void ThirdPersonCharacter::describe(engine::Describe<ThirdPersonCharacter>& d) {
  d.field("model", &ThirdPersonCharacter::model)
      .field("animator", &ThirdPersonCharacter::animator)
      .field("camera", &ThirdPersonCharacter::camera)
      .field("walker", &ThirdPersonCharacter::walker);
}

}  // namespace kit
