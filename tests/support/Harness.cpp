// Test harness: fixed frame time stepping over an engine with in-memory settings.
#include "support/Harness.h"

#include <cmath>

namespace harness {

static engine::EngineOptions options(std::uint64_t seed) {
  engine::EngineOptions o;
  o.seed = seed;
  return o;
}

Harness::Harness(float frameTime, std::uint64_t seed) : engine_(options(seed)), frameTime_(frameTime) {
  engine_.newScene("Test");
}

void Harness::frames(int n) {
  for (int i = 0; i < n; ++i) engine_.step(frameTime_);
}

void Harness::advance(double seconds) {
  frames(static_cast<int>(std::ceil(seconds / frameTime_ - 1e-6)));
}

}  // namespace harness
