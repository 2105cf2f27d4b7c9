// The log kept in memory and echoed to stderr.
#include "platform/engine/Log.h"

#include <cstdio>

namespace engine {

void Log::info(const std::string& line) {
  lines_.push_back(line);
  if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

bool Log::contains(const std::string& text) const {
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
