// An image the presenter uploads once: RGBA pixels with their mip chain, made when it is loaded.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Texture {
  int width = 0, height = 0;
  // RGBA, 8 bits a channel, rows from the top. Level 0 is the image; each next level halves both
  // sides (never below 1) down to 1×1, each pixel the mean of the 2×2 it covers.
  std::vector<std::vector<std::uint8_t>> levels;

  // Takes `rgba` (width × height pixels) and builds its mip chain.
  static Texture withMips(int width, int height, std::vector<std::uint8_t> rgba);
};

}  // namespace engine
