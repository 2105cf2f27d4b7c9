// The engine's one source of randomness; seeded, so runs repeat exactly.
#pragma once

#include <cstdint>
#include <random>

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

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
