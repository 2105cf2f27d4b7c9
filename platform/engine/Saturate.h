// Counter arithmetic that stops at the limits of 32 bits instead of wrapping, and floats turned into
// ints the same way (a float past the int range converted as it is would be undefined behaviour).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

inline std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
  std::int64_t r = static_cast<std::int64_t>(a) + b;
  if (r > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (r < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

// The value rounded toward zero, stopped at the int range; not a number gives 0.
inline int toInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace engine
