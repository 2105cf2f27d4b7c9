// Coloured, optionally textured quads gathered into one vertex buffer and drawn in one call: the UI,
// its text, its pictures and the particles. A coverage texture's red channel is how much of the
// colour shows (glyphs, soft spots); a picture's colours are multiplied by the quad's; without a
// texture, quads are solid.
#pragma once

#include <vector>

#include "platform/desktop/DrawStats.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/Matrix.h"
#include "platform/engine/Math.h"

namespace desktop {

struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class QuadBatch {
 public:
  QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;
  ~QuadBatch();

  // Starts a batch in the space `matrix` maps to clip space, sampling `texture` (0: solid quads) as
  // coverage, or as a picture when `picture` is set.
  void begin(const Mat4& matrix, GLuint texture, bool picture = false);
  // Until the next begin: quads in a perspective `projection` fade out over `fadeDistance` in front
  // of the scene depth in the `depth` texture (a copy of the frame's depth, never the one drawn into).
  void soften(GLuint depth, const Mat4& projection, float fadeDistance);
  // Corners in order around the quad: a, b, c, d; the uvs go a = (u0, v1), b = (u1, v1), c = (u1, v0),
  // d = (u0, v0), so the texture's first row is at c and d.
  void add(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Color color,
           UvRect uv = {});
  // An upright screen rectangle from (x0, y0) to (x1, y1), y up.
  void rect(float x0, float y0, float x1, float y1, engine::Color color, UvRect uv = {});
  // Draws what was added and starts over with the same matrix and texture.
  void flush();
  // The calls and triangles drawn since the last reset.
  const DrawStats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  GlProgram program_;
  GLint matrixAt_, atlasAt_, pictureAt_, softAt_, depthAt_, depthRangeAt_;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0, texture_ = 0, depth_ = 0;
  std::size_t gpuCapacity_ = 0;  // bytes
  std::vector<float> vertices_;  // kept between frames: no allocation once warm
  DrawStats stats_;
};

}  // namespace desktop
