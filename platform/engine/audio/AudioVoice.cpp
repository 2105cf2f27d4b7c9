// Playing one voice through a stretch of the audio clock.
#include "platform/engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Saturate.h"

namespace engine {

bool playThrough(AudioVoice& v, const MixBlock& b, VoiceGains gains, float pitch, bool loop, double endAt) {
  if (!v.clip) return false;
  const double length = v.clip->length();
  if (length <= 0) return false;
  // The voice's position is a straight line through one anchor: where it was at the block's start,
  // or the clip's start at its start time.
  const double anchorTime = v.started ? b.from : v.startAt;
  const double anchorPos = v.started ? v.position : 0.0;
  if (anchorTime > b.to) return true;
  const double rate = std::max(0.0f, pitch);
  auto positionAt = [&](double t) {
    const double p = anchorPos + (t - anchorTime) * rate;
    return loop ? std::fmod(p, length) : p;
  };

  if (b.out && b.sampleRate > 0 && (gains.left != 0 || gains.right != 0)) {
    const double step = 1.0 / b.sampleRate;
    const int first =
        anchorTime <= b.from ? 0 : toInt(std::ceil((anchorTime - b.from) * b.sampleRate));
    const bool stereo = v.clip->channels > 1;
    for (int i = first; i < b.frames; ++i) {
      const double t = b.from + i * step;
      if (t >= endAt) break;
      const double p = positionAt(t);
      if (p >= length) break;
      const float left = v.clip->sampleAt(p, 0);
      const float right = stereo ? v.clip->sampleAt(p, 1) : left;
      b.out[2 * i] += left * gains.left;
      b.out[2 * i + 1] += right * gains.right;
    }
  }

  if (endAt <= b.to) return false;
  v.started = true;
  v.position = positionAt(b.to);
  return loop || v.position < length;
}

}  // namespace engine
