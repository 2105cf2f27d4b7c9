// Things that can stand where the game expects a plain file: a directory, a pipe nobody writes to or
// reads from, and a link to a device (`/dev/zero` never ends when read; `/dev/null` takes any write).
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace harness {

struct OddFile {
  std::string what;
  std::function<void(const std::filesystem::path&)> make;
};

inline std::vector<OddFile> oddFiles(const std::string& device) {
  namespace fs = std::filesystem;
  return {
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to " + device, [device](const fs::path& p) { fs::create_symlink(device, p); }},
  };
}

}  // namespace harness
