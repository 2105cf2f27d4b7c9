// PNG output through libpng's simplified writer.
#include "platform/desktop/PngFile.h"

#include <png.h>

#include "platform/engine/AppendFile.h"

namespace desktop {

std::string writePng(const std::filesystem::path& file, int width, int height,
                     const std::vector<unsigned char>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return "there is no frame to save";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // RGB rows from the RGBA ones: the frame's alpha is how it was blended, not transparency.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (std::size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) {
    rgb[o] = rgba[i];
    rgb[o + 1] = rgba[i + 1];
    rgb[o + 2] = rgba[i + 2];
  }
  // A negative stride writes the rows bottom-up, which turns GL's order into the image's.
  png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  // Encoded in memory, then written as any file the game writes: a full disk, or a pipe, a directory
  // or a link in the file's place, is an error naming the file, never a wait.
  png_alloc_size_t size = 0;
  std::string bytes;
  if (png_image_write_get_memory_size(image, size, 0, rgb.data(), stride, nullptr)) {
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), stride, nullptr))
      bytes.clear();
  }
  if (bytes.empty()) {
    std::string why = image.message;
    png_image_free(&image);
    return "cannot write " + file.string() + ": " + why;
  }
  bytes.resize(size);
  engine::AppendFile out(file, 0, engine::AppendFile::Start::Anew);
  if (!out.write(bytes)) return "cannot write " + file.string() + ": " + out.failure();
  return {};
}

}  // namespace desktop
