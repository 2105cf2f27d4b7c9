// The engine's one source of randomness; seeded, so runs repeat exactly.
//
// The draws are the engine's own arithmetic on the 64-bit Mersenne twister's output, not the
// standard library's distributions (whose algorithms differ between library vendors), so the same
// seed gives the same numbers in every build of the game:
// - rangeInt(min, max): raw 64-bit words are drawn until one is at least 2^64 mod the span
//   (max - min), so that every remainder is equally likely; that word modulo the span, plus min.
// - range(min, max): a whole k in [0, 2^24] drawn as above, then min + (max - min) * k / 2^24
//   worked in double and rounded to float, held inside [min, max]; k = 2^24 gives max itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Uniform in [min, max] on 2^24 + 1 evenly spaced steps.
  float range(float min, float max) {
    if (!(max > min)) return min;
    constexpr std::uint64_t kSteps = std::uint64_t{1} << 24;
    double t = static_cast<double>(below(kSteps + 1)) / static_cast<double>(kSteps);
    double v = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
    return std::clamp(static_cast<float>(v), min, max);
  }
  // Uniform in [min, max), as the game's integer ranges are written; min when the range is empty.
  int rangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(below(span)));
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
  // Uniform in [0, span) for span > 0, without the bias of a plain modulo.
  std::uint64_t below(std::uint64_t span) {
    // 2^64 mod span, worked in 64 bits: words below this many are the incomplete last round.
    std::uint64_t incomplete = (0 - span) % span;
    std::uint64_t word = gen_();
    while (word < incomplete) word = gen_();
    return word % span;
  }

  std::mt19937_64 gen_;
};

}  // namespace engine
