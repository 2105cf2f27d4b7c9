// The frame clock as the game reads it: scaled and unscaled time, frame times, the fixed step.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
  double time = 0;               // scaled seconds since the engine started
  double unscaledTime = 0;
  float deltaTime = 0;           // scaled length of this frame
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;     // scaled, smoothed over recent frames
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;  // one physics step
  double sceneLoadedAt = 0;      // scaled time when the current scene became active
  std::int64_t frameCount = 0;

  double timeSinceLevelLoad() const { return time - sceneLoadedAt; }
};

}  // namespace engine
