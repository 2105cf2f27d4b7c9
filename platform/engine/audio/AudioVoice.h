// One play of a clip on a source, and the stretch of audio clock it is played through at a time.
#pragma once

#include <limits>
#include <memory>

#include "platform/engine/audio/AudioClip.h"

namespace engine {

struct AudioVoice {
  std::shared_ptr<const AudioClip> clip;
  double position = 0;   // seconds into the clip
  double startAt = 0;    // audio clock time it sounds from
  bool started = false;  // false while it waits for startAt
  float volumeScale = 1;
};

// From `from` to `to` on the audio clock. `out` holds `frames` stereo frames (left, right) spread
// evenly over that time, or is null when nothing is heard (headless).
struct MixBlock {
  double from = 0, to = 0;
  float* out = nullptr;
  int frames = 0;
  int sampleRate = 0;
};

struct VoiceGains {
  float left = 1, right = 1;
};

constexpr double kNever = std::numeric_limits<double>::infinity();

// Adds the voice to the block's samples until it ends or the clock reaches `endAt`, and moves it on
// to the block's end. A voice still waiting starts at its sample. Returns false once it has ended.
bool playThrough(AudioVoice& voice, const MixBlock& block, VoiceGains gains, float pitch, bool loop,
                 double endAt = kNever);

}  // namespace engine
