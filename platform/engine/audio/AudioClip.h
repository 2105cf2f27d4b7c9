// A sound as samples, and the by-name reference to one that scene files and components hold.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"

namespace engine {

struct AudioClip {
  std::string name;
  int channels = 1;
  int sampleRate = 22050;
  std::vector<float> samples;  // interleaved by channel, from -1 to 1

  int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
  // The clip's value `seconds` in, between its samples; 0 outside the clip.
  float sampleAt(double seconds, int channel) const;
};

// A clip named in the sound library. Scene files write "clip": "shot_rifle"; the name is looked up
// when a source plays it, so an unknown name is reported then, once, and plays nothing.
struct AudioClipRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const AudioClipRef&, const AudioClipRef&) = default;
};

template <>
struct FieldCodec<AudioClipRef> {
  static constexpr FieldKind kind = FieldKind::AudioClip;
  static void read(AudioClipRef& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const AudioClipRef& v) { return v ? v.name : "null"; }
  static void hash(const AudioClipRef& v, Fnv& h) { h.text(v.name); }
  static std::vector<HeldName> names(const AudioClipRef& v) {
    if (!v) return {};
    return {{kind, v.name}};
  }
};

}  // namespace engine
