// How one sound of content/sounds.json is made: a tone, a pitch sweep, noise or a tune of notes,
// shaped by an attack and a decay. The game ships recipes, not sound files.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.h"

namespace engine {

struct SoundRecipe {
  enum class Kind { Tone, Sweep, Noise, Notes };
  enum class Wave { Sine, Square, Triangle, Saw };
  struct Note {
    float frequency;  // 0 for a rest
    double start, length;
  };
  // Past these a recipe is refused, so a typing slip cannot ask for gigabytes of samples.
  static constexpr double kMaxLength = 30.0;
  static constexpr int kMinSampleRate = 8000, kMaxSampleRate = 48000;

  std::string name;
  Kind kind = Kind::Tone;
  Wave wave = Wave::Sine;
  double length = 0;  // seconds; a tune's is the sum of its notes
  float volume = 1;
  float attack = 0.005f;       // seconds of rise at the start (of each note, in a tune)
  float decay = 0.05f;         // seconds of fall to silence at the end
  float frequency = 440;       // a tone's
  float from = 440, to = 440;  // a sweep's, in the same time as its length
  float lowpass = 1;           // noise: 1 is white, smaller is darker
  std::vector<Note> notes;
  int sampleRate = 22050;

  // One entry of the sounds file; throws std::runtime_error naming the sound and the field.
  static SoundRecipe parse(const nlohmann::json& entry);
  AudioClip synthesize() const;
};

}  // namespace engine
