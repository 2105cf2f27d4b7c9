// Reading a file whole, refusing what isn't a plain file (a directory, a pipe, a device) and anything
// past the caller's cap, so no file the game reads can hang the start or fill the memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

struct WholeFile {
  std::string text;
  bool missing = false;  // nothing of that name (a dangling link included)
  std::string error;     // why it could not be read; empty when `text` is the file

  bool ok() const { return error.empty() && !missing; }
};

// Follows links, but only to a regular file. Never blocks on a pipe or a device.
WholeFile readWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace engine
