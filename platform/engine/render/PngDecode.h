// Reading PNG images from memory with a cap on their size, so a hostile file can't ask for gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/content/ContentLimits.h"

namespace engine {

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
};

// The error for an image of `width` × `height` that passes what the file's images may still take.
std::string tooManyPixels(std::uint64_t width, std::uint64_t height);

// Decodes to RGBA; false with `error` set when the bytes are no PNG, a side passes kMaxTextureSide or
// the image has more than `maxPixels` pixels.
bool decodePng(const unsigned char* bytes, std::size_t size, DecodedImage& out, std::string& error,
               std::uint64_t maxPixels = kMaxImagePixels);

}  // namespace engine
