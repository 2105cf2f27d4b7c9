// A view into the scene for the presenter to draw from; the main one is on the object tagged "MainCamera".
#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, in degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color clearColor{0.19f, 0.3f, 0.47f, 1};

  Camera() = default;
  Camera(const Camera&) = default;
  ~Camera() override;
  void onEnable() override;
  void onDisable() override;

  static void describe(Describe<Camera>& d);

  // Where a world point shows on a screen of `screenSize` pixels (origin at the bottom left, y
  // up), as the presenter draws this camera; empty for a point behind the camera.
  std::optional<Vec2> worldToScreen(Vec3 world, Vec2 screenSize) const;

  // The first enabled camera, in creation order, on an active object tagged "MainCamera"; null when
  // there is none.
  static Camera* main(const Engine& engine);
};

}  // namespace engine
