// Every mip level as the texture holds it, filtered between levels.
#include "platform/desktop/GlTexture.h"

namespace desktop {

// Copies each mip level into a new GL texture and sets its filtering and wrapping. Levels must run
// from the largest down, each holding four bytes a texel at its halved size, since GL reads that
// many.
GLuint uploadTexture(const engine::Texture& t, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int w = t.width, h = t.height;
  for (std::size_t level = 0; level < t.levels.size(); ++level) {
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.levels[level].data());
    // Halves round down and stop at 1: 5 by 2 becomes 2 by 1, then 1 by 1.
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  GLint levels = static_cast<GLint>(t.levels.size());
  // Without this cap GL expects levels down to 1 by 1 and treats a shorter chain as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels > 0 ? levels - 1 : 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

}  // namespace desktop
