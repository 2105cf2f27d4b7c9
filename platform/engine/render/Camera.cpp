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
  for (Camera* c : engine.findAll<Camera>())
    if (c->enabled() && c->object().compareTag("MainCamera")) return c;
  return nullptr;
}

}  // namespace engine
