// The OpenGL entry points the presenter draws with: the system headers with prototypes, limited in
// use to what OpenGL ES 3 also offers, so the same calls draw in a browser's WebGL 2.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
