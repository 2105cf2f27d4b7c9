// PNG decoding through libpng's simplified reader.
#include "platform/engine/render/PngDecode.h"

#include <png.h>

namespace engine {

// Decodes a PNG in two stages: the header is parsed and its sides checked against the limits, and
// then the pixel buffer is allocated and filled. The output image is written only on success, so a
// failed call leaves it as it was and puts the reason in the error string.
std::string tooManyPixels(std::uint64_t width, std::uint64_t height) {
  return "image of " + std::to_string(width) + "×" + std::to_string(height) +
         " pixels; the file's images may have at most " + std::to_string(kMaxImagePixels) +
         " pixels together";
}

bool decodePng(const unsigned char* bytes, std::size_t size, DecodedImage& out, std::string& error,
               std::uint64_t maxPixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) {
    error = std::string("not a readable PNG image (") + image.message + ")";
    return false;
  }
  // The header is read before any pixel memory is taken.
  if (image.width == 0 || image.height == 0 || image.width > kMaxTextureSide ||
      image.height > kMaxTextureSide) {
    // Leaving before the read is finished means libpng's reader state has to be released here.
    png_image_free(&image);
    error = "image of " + std::to_string(image.width) + "×" + std::to_string(image.height) +
            " pixels; at most " + std::to_string(kMaxTextureSide) + " a side";
    return false;
  }
  // Widened to 64 bits before multiplying, since a product of two 32-bit sides can wrap.
  if (std::uint64_t{image.width} * image.height > maxPixels) {
    png_image_free(&image);
    error = tooManyPixels(image.width, image.height);
    return false;
  }
  // Set before PNG_IMAGE_SIZE, which works out the byte count from the format: at 4 bytes a pixel,
  // 10×10 takes 400.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = std::string("damaged PNG image (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(pixels);
  return true;
}

}  // namespace engine
