// Counter arithmetic that stops at the limits of 32 bits instead of wrapping.
#pragma once

#include <cstdint>
#include <limits>

namespace engine {

inline std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
  std::int64_t r = static_cast<std::int64_t>(a) + b;
  if (r > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (r < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

}  // namespace engine
