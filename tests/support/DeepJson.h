// JSON nested far past any reader's depth limit, for the tests of those limits.
#pragma once

#include <cstddef>
#include <string>

namespace harness {

// `prefix`, then `depth` arrays opened and closed, then `suffix`: built by appending, since GCC 12
// warns wrongly about concatenated temporaries this large in optimised builds.
inline std::string deepJson(const std::string& prefix, std::size_t depth, const std::string& suffix = "}") {
  std::string text = prefix;
  text.append(depth, '[');
  text.append(depth, ']');
  text += suffix;
  return text;
}

}  // namespace harness
