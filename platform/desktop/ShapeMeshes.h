// The triangles of the shapes a ShapeRenderer names, one unit across: box and sphere 1 wide, capsule
// and cylinder 1 wide and 2 tall (along y), plane 1 × 1 facing up, quad 1 × 1 facing -z. Sprites have
// no triangles of their own: they are drawn as camera-facing quads with the particles.
#pragma once

#include <array>
#include <vector>

#include "platform/desktop/Gl.h"
#include "platform/engine/render/ShapeRenderer.h"

namespace desktop {

// Every shape in one vertex buffer, drawn as triangle ranges of it.
class ShapeMeshes {
 public:
  ShapeMeshes();
  ShapeMeshes(const ShapeMeshes&) = delete;
  ShapeMeshes& operator=(const ShapeMeshes&) = delete;
  ~ShapeMeshes();

  // Binds the shapes' vertex array; attributes 0 and 1 are position and normal.
  void bind() const { glBindVertexArray(vao_); }
  // `instances` copies of the shape, from the instance attributes bound with the array.
  void drawInstanced(engine::Shape shape, int instances) const;
  // The shape's triangles: position and normal, six floats a vertex, three vertices a triangle.
  static std::vector<float> build(engine::Shape shape);
  int triangles(engine::Shape shape) const { return ranges_[static_cast<std::size_t>(shape)].count / 3; }

 private:
  struct Range {
    GLint first = 0;
    GLsizei count = 0;
  };
  GLuint vao_ = 0, vbo_ = 0;
  std::array<Range, engine::kShapeNames.size()> ranges_{};
};

}  // namespace desktop
