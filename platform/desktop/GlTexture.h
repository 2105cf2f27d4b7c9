// Uploading an engine texture (RGBA with its mip chain) as a GL texture.
#pragma once

#include "platform/desktop/Gl.h"
#include "platform/engine/render/Texture.h"

namespace desktop {

// Returns the new texture's name, left unbound; `repeat` tiles it (models), else its edges clamp (UI).
GLuint uploadTexture(const engine::Texture& texture, bool repeat);

}  // namespace desktop
