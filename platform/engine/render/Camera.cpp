// Camera fields and the main camera look-up.
#include "platform/engine/render/Camera.h"

#include "platform/engine/Engine.h"

namespace engine {

void Camera::describe(Describe<Camera>& d) {
  d.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("clearColor", &Camera::clearColor);
}

Camera* Camera::main(const Engine& engine) {
  // Drawn every frame: a walk, not a list.
  Camera* found = nullptr;
  engine.forEach<Camera>([&](Camera& c) {
    if (!found && c.enabled() && c.object().compareTag("MainCamera")) found = &c;
  });
  return found;
}

}  // namespace engine
