// Test harness: an engine with in-memory settings, a fixed seed and a fixed frame time.
#pragma once

#include <deque>
#include <string>

#include "platform/engine/Engine.h"

namespace harness {

class Harness {
 public:
  explicit Harness(float frameTime = 1.0f / 60.0f, std::uint64_t seed = 1);

  engine::Engine& engine() { return engine_; }
  engine::Settings& settings() { return engine_.settings(); }
  const std::deque<std::string>& log() const { return engine_.log().lines(); }
  bool logged(const std::string& text) const { return engine_.log().contains(text); }

  void frames(int n);
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void advance(double seconds);
  float frameTime() const { return frameTime_; }
  void setFrameTime(float t) { frameTime_ = t; }

 private:
  engine::Engine engine_;
  float frameTime_;
};

}  // namespace harness
