// The off-screen framebuffer: colour and depth render buffers.
#include "platform/desktop/FrameTarget.h"

#include <algorithm>
#include <stdexcept>

namespace desktop {

// Keeps one framebuffer with a colour and a depth render buffer, for drawing off screen and
// copying the result elsewhere. resize() must run before the other calls, since until then the
// framebuffer name is 0, which is the window's own. The finished colour can be copied to the
// window, stretched onto another target or read into memory, and each of these changes the
// framebuffer bindings.
FrameTarget::~FrameTarget() { release(); }

// Zeroing the names makes a repeated call do nothing and tells resize() that no buffers exist.
void FrameTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
}

void FrameTarget::resize(int width, int height) {
  // A size of 0 x 600 becomes 1 x 600, so the storage is never empty.
  width = std::max(1, width);
  height = std::max(1, height);
  if (fbo_ && width == width_ && height == height_) return;
  release();
  width_ = width;
  height_ = height;
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the frame buffer of the game window cannot be made");
}

void FrameTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void FrameTarget::showOnWindow() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Both rectangles have the same size, so pixels copy one to one; the depth is not copied.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::stretchOnto(const FrameTarget& other) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.fbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, other.width_, other.height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  other.bind();
}

void FrameTarget::read(std::vector<unsigned char>& out) const {
  // Four bytes a pixel: 640 x 480 takes 1,228,800 bytes.
  out.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace desktop
