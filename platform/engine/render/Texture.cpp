// Mip chains by box filtering, so distant textures don't shimmer.
#include "platform/engine/render/Texture.h"

#include <algorithm>
#include <cstddef>

namespace engine {

// Builds the mip chain by averaging the newest level into one of half its size until both sides
// are 1: 4×2 gives 2×1, then 1×1. The caller must pass width × height × 4 bytes, because the loops
// index by the sides alone.
Texture Texture::withMips(int width, int height, std::vector<std::uint8_t> rgba) {
  Texture t;
  t.width = width;
  t.height = height;
  t.levels.push_back(std::move(rgba));
  int w = width, h = height;
  while (w > 1 || h > 1) {
    const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    const std::uint8_t* src = t.levels.back().data();
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(nw) * nh * 4);
    std::uint8_t* out = dst.data();
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < nh; ++y) {
      // An odd side folds its last row or column into the pixel before it.
      const std::uint8_t* top = src + static_cast<std::size_t>(std::min(y * 2, h - 1)) * stride;
      // On a side already down to 1 the clamp reads the same row twice instead of running past the
      // end.
      const std::uint8_t* bottom = src + static_cast<std::size_t>(std::min(y * 2 + 1, h - 1)) * stride;
      for (int x = 0; x < nw; ++x) {
        const std::size_t left = static_cast<std::size_t>(std::min(x * 2, w - 1)) * 4;
        const std::size_t right = static_cast<std::size_t>(std::min(x * 2 + 1, w - 1)) * 4;
        // Adding 2 rounds to nearest: 1, 1, 1 and 0 give 5 / 4 = 1, where plain division would
        // give 0.
        for (int c = 0; c < 4; ++c)
          *out++ = static_cast<std::uint8_t>(
              (top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
      }
    }
    t.levels.push_back(std::move(dst));
    w = nw;
    h = nh;
  }
  return t;
}

}  // namespace engine
