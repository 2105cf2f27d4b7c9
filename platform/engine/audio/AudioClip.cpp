// Reading clip samples and clip references.
#include "platform/engine/audio/AudioClip.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

float AudioClip::sampleAt(double seconds, int channel) const {
  const int n = frames();
  if (n == 0 || channel < 0 || channel >= channels || !(seconds >= 0)) return 0.0f;
  const double at = seconds * sampleRate;
  // Past the end (an endless time too) before it becomes a whole number.
  if (!(at < n)) return 0.0f;
  const auto i = static_cast<long long>(at);
  const float a = samples[static_cast<std::size_t>(i * channels + channel)];
  if (i + 1 >= n) return a;
  const float b = samples[static_cast<std::size_t>((i + 1) * channels + channel)];
  return a + (b - a) * static_cast<float>(at - static_cast<double>(i));
}

void FieldCodec<AudioClipRef>::read(AudioClipRef& v, const nlohmann::json& j, FieldContext& c) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) c.fail("expected the name of a sound, got " + std::string(j.type_name()));
  v.name = j.get<std::string>();
}

}  // namespace engine
