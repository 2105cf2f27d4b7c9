// The triangles of the shapes a ShapeRenderer names, one unit across: box and sphere 1 wide, capsule
// and cylinder 1 wide and 2 tall (along y), plane 1 × 1 facing up, quad 1 × 1 facing -z.
#pragma once

#include <array>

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

  void bind() const { glBindVertexArray(vao_); }
  void draw(engine::Shape shape) const;

 private:
  struct Range {
    GLint first = 0;
    GLsizei count = 0;
  };
  GLuint vao_ = 0, vbo_ = 0;
  std::array<Range, engine::kShapeNames.size()> ranges_{};
};

}  // namespace desktop
