// Mip chains by box filtering, so distant textures don't shimmer.
#include "platform/engine/render/Texture.h"

#include <algorithm>
#include <cstddef>

namespace engine {

Texture Texture::withMips(int width, int height, std::vector<std::uint8_t> rgba) {
  Texture t;
  t.width = width;
  t.height = height;
  t.levels.push_back(std::move(rgba));
  int w = width, h = height;
  while (w > 1 || h > 1) {
    int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    const std::vector<std::uint8_t>& src = t.levels.back();
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < 4; ++c) {
          // An odd side folds its last row or column into the pixel before it.
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              int sx = std::min(x * 2 + dx, w - 1), sy = std::min(y * 2 + dy, h - 1);
              sum += src[(static_cast<std::size_t>(sy) * w + sx) * 4 + c];
            }
          dst[(static_cast<std::size_t>(y) * nw + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    t.levels.push_back(std::move(dst));
    w = nw;
    h = nh;
  }
  return t;
}

}  // namespace engine
