// The engine's one source of randomness; seeded, so runs repeat exactly.
#pragma once

#include <cstdint>
#include <random>
#include <utility>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Uniform in [min, max].
  float range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(gen_);
  }
  // Uniform in [min, max), as the game's integer ranges are written; min when the range is empty.
  int rangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
  }
  float value() { return range(0.0f, 1.0f); }
  // The next two raw draws, left undrawn: two states that give the same are taken to be the same
  // (the state hash).
  std::pair<std::uint64_t, std::uint64_t> peek() const {
    std::mt19937_64 g = gen_;
    std::uint64_t first = g();
    return {first, g()};
  }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
