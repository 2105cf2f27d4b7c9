// Compiling and linking the presenter's shaders.
#include "platform/desktop/GlProgram.h"

#include <stdexcept>
#include <vector>

#include "platform/desktop/Host.h"

namespace desktop {

namespace {

// Builds a GL program from two source bodies: each is compiled behind the host's prelude, then
// both are linked. A failure at either step deletes the GL objects made so far and throws with the
// driver's log.
std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing null; at least one zero byte is kept, so an empty log
  // still reads as a valid string.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint compile(GLenum stage, const char* body) {
  GLuint shader = glCreateShader(stage);
  // The prelude goes first because GLSL wants its version line before other code.
  const char* parts[] = {host::shaderPrelude(), body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string log = infoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexBody, const char* fragmentBody) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexBody);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, fragmentBody);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the vertex shader is deleted here.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // GL keeps a deleted shader alive while it is attached, so both last as long as the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = infoLog(id_, true);
    glDeleteProgram(id_);
    throw std::runtime_error("shader program does not link: " + log);
  }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

}  // namespace desktop
