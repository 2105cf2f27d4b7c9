// The 3D pass: the scene from its main camera, shape renderers lit by the scene's lights, then the
// particles as small quads facing the camera.
#pragma once

#include <array>
#include <vector>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/QuadBatch.h"
#include "platform/desktop/ShapeMeshes.h"
#include "platform/engine/Engine.h"

namespace engine {
class ShapeRenderer;
}

namespace desktop {

class SceneDrawer {
 public:
  static constexpr int kMaxLights = 8;  // the brightest first when a scene has more

  SceneDrawer();

  // Clears to the camera's colour (black without a camera) and draws into the bound framebuffer.
  void draw(const engine::Engine& engine, int width, int height, QuadBatch& particles);

 private:
  struct LightData {
    float position[4];   // xyz; w: 0 point, 1 spot, 2 directional
    float direction[4];  // xyz forward; w: cosine of half the spot angle
    float color[4];      // rgb × intensity; w: range
  };
  void gatherLights(const engine::Engine& engine);
  void drawShapes(bool transparent);

  GlProgram program_;
  GLint viewProjAt_, modelAt_, normalAt_, colorAt_, eyeAt_, ambientAt_, lightCountAt_, lightPosAt_,
      lightDirAt_, lightColorAt_;
  ShapeMeshes meshes_;
  // Kept between frames, so a warm frame allocates nothing.
  std::vector<const engine::ShapeRenderer*> shapes_;
  std::vector<LightData> lights_;
  std::array<std::array<float, kMaxLights * 4>, 3> lightPacked_{};  // positions, directions, colours
};

}  // namespace desktop
