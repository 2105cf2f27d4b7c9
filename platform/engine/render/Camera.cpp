// Camera fields and the main camera look-up.
#include "platform/engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

void Camera::describe(Describe<Camera>& d) {
  d.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("clearColor", &Camera::clearColor);
}

std::optional<Vec2> Camera::worldToScreen(Vec3 world, Vec2 screenSize) const {
  const Transform& eye = transform();
  Vec3 local = eye.rotation().inverse() * (world - eye.position());
  if (local.z <= 1e-4f) return std::nullopt;
  float focal = 1.0f / std::tan(std::clamp(fieldOfView, 0.1f, 179.0f) * 0.5f * kDeg2Rad);
  float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  Vec2 ndc{local.x / local.z * focal / aspect, local.y / local.z * focal};
  return Vec2{(ndc.x + 1) * 0.5f * screenSize.x, (ndc.y + 1) * 0.5f * screenSize.y};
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
