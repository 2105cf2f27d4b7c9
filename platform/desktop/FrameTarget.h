// The off-screen frame the presenter draws into: copied to the window every frame and read back for
// screenshots, so the last drawn frame is always there to save.
#pragma once

#include <vector>

#include "platform/desktop/Gl.h"

namespace desktop {

class FrameTarget {
 public:
  FrameTarget() = default;
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;
  ~FrameTarget();

  // Makes the buffers this size (at least a pixel each way) when they are not already.
  void resize(int width, int height);
  void bind() const;
  // Onto the window's own framebuffer, which is left bound.
  void showOnWindow() const;
  // Stretched (filtered) over the whole of `other`, which is left bound.
  void stretchOnto(const FrameTarget& other) const;
  // RGBA, rows from the bottom up.
  void read(std::vector<unsigned char>& out) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void release();
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace desktop
