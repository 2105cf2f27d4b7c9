// The OpenGL entry points the presenter draws with: the system headers with prototypes, limited in
// use to what OpenGL ES 3 also offers so a phone build only swaps this header and kShaderHeader.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace desktop {

// Put before every shader body; the bodies are GLSL 330 core written to map 1:1 to ES 300.
inline constexpr const char* kShaderHeader = "#version 330 core\n";

}  // namespace desktop
