// Camera fields and the main camera look-up.
#include "platform/engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

namespace {

// Asked for many times a frame (the presenter, the aim, the crosshair, the bot) and found by a walk
// of every component: the answer is kept for the rest of the frame. Any camera switching on or off
// (its object shown or hidden included) or going away makes it be found again; so does the next
// frame, which sees a tag changed in this one.
struct MainCamera {
  const Engine* engine = nullptr;
  std::int64_t frame = -1;
  std::uint64_t generation = 0;
  Camera* camera = nullptr;
};
MainCamera mainCamera;
std::uint64_t cameraGeneration = 1;

}  // namespace

Camera::~Camera() { ++cameraGeneration; }
void Camera::onEnable() { ++cameraGeneration; }
void Camera::onDisable() { ++cameraGeneration; }

Camera* Camera::main(const Engine& engine) {
  MainCamera& m = mainCamera;
  const std::int64_t frame = engine.time().frameCount;
  if (m.engine == &engine && m.frame == frame && m.generation == cameraGeneration) return m.camera;
  Camera* found = nullptr;
  engine.forEach<Camera>([&](Camera& c) {
    if (!found && c.enabled() && c.object().compareTag("MainCamera")) found = &c;
  });
  m = {&engine, frame, cameraGeneration, found};
  return found;
}

}  // namespace engine
