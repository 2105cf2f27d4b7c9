// Hashes that tell two runs apart: the game state after a frame, and the content a run reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

namespace replay {

// 64-bit FNV-1a: small, fixed and the same on every machine.
class Fnv {
 public:
  void bytes(const void* data, std::size_t size);
  void text(std::string_view s);  // with its length, so "ab"+"c" differs from "a"+"bc"
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  std::uint64_t digest() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

// Every object the engine runs, in creation order (name, active flag, local transform), and the
// stored settings: what a replay must reproduce.
std::uint64_t stateHash(const engine::Engine& engine);
// Every regular file below the folder, by relative path in sorted order, with its bytes.
std::uint64_t contentHash(const std::filesystem::path& dir);
// Sixteen lower-case hex digits.
std::string hashText(std::uint64_t hash);

}  // namespace replay
