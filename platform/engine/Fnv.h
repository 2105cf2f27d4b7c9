// A small, fixed 64-bit hash that is the same on every machine (the replays' state and content hashes):
// FNV-1a's step taken a 64-bit word at a time, each step followed by a shift-xor that folds the high
// half into the low. Every step is one-to-one, so two states that differ anywhere stay apart through
// whatever follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

class Fnv {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; p += 8, size -= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      word(w);
    }
    if (size > 0) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, size);
      word(w);
    }
  }
  // With its length, so "ab" + "c" differs from "a" + "bc".
  void text(std::string_view s) {
    word(s.size());
    bytes(s.data(), s.size());
  }
  // Plain values only: numbers, flags, enums, structs of floats without padding.
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  template <class... T>
  void values(const T&... v) {
    (value(v), ...);
  }
  std::uint64_t digest() const { return h_; }

 private:
  void word(std::uint64_t w) {
    h_ = (h_ ^ w) * 1099511628211ull;
    h_ ^= h_ >> 32;
  }
  std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace engine
