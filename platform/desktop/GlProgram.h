// A linked shader program, built from vertex and fragment bodies, with its uniforms found by name.
#pragma once

#include <string>

#include "platform/desktop/Gl.h"

namespace desktop {

class GlProgram {
 public:
  // Throws std::runtime_error with the driver's log when a stage fails to compile or link.
  GlProgram(const char* vertexBody, const char* fragmentBody);
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  void use() const { glUseProgram(id_); }
  // -1 when the program has no such (used) uniform; GL ignores writes to -1.
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  // Reads the uniform block `name` (if the program uses it) from the buffer bound at `binding`.
  void bindBlock(const char* name, GLuint binding) const {
    GLuint block = glGetUniformBlockIndex(id_, name);
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(id_, block, binding);
  }

 private:
  GLuint id_ = 0;
};

}  // namespace desktop
