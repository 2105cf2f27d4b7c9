// Saving an RGBA image as a PNG file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

// `rgba` holds width × height pixels, rows from the bottom up (as GL reads them); the image is stored
// opaque. Returns an error text, empty when saved.
std::string writePng(const std::filesystem::path& file, int width, int height,
                     const std::vector<unsigned char>& rgba);

}  // namespace desktop
