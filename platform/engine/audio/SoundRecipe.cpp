// Reading sound recipes and turning them into samples.
#include "platform/engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Math.h"

namespace engine {

namespace {

using nlohmann::json;

// Checks a sound's JSON entry and renders the resulting recipe to mono samples. SoundRecipe::parse
// reads the entry through this reader, whose checks throw errors naming the sound and field, and
// refuses fields the kind does not use. synthesize() then computes the samples from the recipe
// alone, relying on the ranges checked here, so the same recipe gives the same sound each time.
// Oscillator and envelope are shared by the kinds that need them.
class EntryReader {
 public:
  explicit EntryReader(const json& entry) : entry_(entry) {}

  [[noreturn]] void fail(const std::string& field, const std::string& message) const {
    std::string who = name_.empty() ? "a sound" : "sound \"" + name_ + "\"";
    throw std::runtime_error(who + ": " + (field.empty() ? "" : "'" + field + "' ") + message);
  }
  void setName(std::string n) { name_ = std::move(n); }
  bool has(const std::string& field) const { return entry_.contains(field); }

  std::string text(const std::string& field) {
    const json& v = at(field);
    if (!v.is_string()) fail(field, "is not text");
    return v.get<std::string>();
  }
  double number(const std::string& field, double fallback, double min, double max) {
    const json* v = find(field);
    if (!v) return fallback;
    if (!v->is_number()) fail(field, "is not a number");
    double n = v->get<double>();
    // Both bounds are allowed, and the negated test turns NaN away as well.
    if (!(n >= min && n <= max)) fail(field, "must be from " + fmt(min) + " to " + fmt(max));
    return n;
  }
  double required(const std::string& field, double min, double max) {
    // Throws when the field is missing, so the fallback of 0 in the next call is never returned.
    at(field);
    return number(field, 0, min, max);
  }
  // Every field of the entry must be one the sound's kind reads.
  void onlyFields(std::initializer_list<const char*> allowed) const {
    std::set<std::string> ok(allowed.begin(), allowed.end());
    for (const auto& [key, value] : entry_.items())
      if (!ok.contains(key)) fail(key, "is not a field of this kind of sound");
  }

 private:
  static std::string fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  const json* find(const std::string& field) {
    auto it = entry_.find(field);
    return it == entry_.end() ? nullptr : &*it;
  }
  const json& at(const std::string& field) {
    const json* v = find(field);
    if (!v) fail(field, "is missing");
    return *v;
  }

  // Only a reference: the JSON entry must outlive the reader.
  const json& entry_;
  std::string name_;
};

SoundRecipe::Wave waveNamed(EntryReader& r) {
  if (!r.has("wave")) return SoundRecipe::Wave::Sine;
  const std::string w = r.text("wave");
  if (w == "sine") return SoundRecipe::Wave::Sine;
  if (w == "square") return SoundRecipe::Wave::Square;
  if (w == "triangle") return SoundRecipe::Wave::Triangle;
  if (w == "saw") return SoundRecipe::Wave::Saw;
  r.fail("wave", "must be \"sine\", \"square\", \"triangle\" or \"saw\"");
}

// "C4", "F#3", "Bb2": equal temperament from A4 = 440 Hz; 0 when the text is no note.
float noteFrequency(const std::string& note) {
  // Semitones above the C of the same octave, indexed by letter from A; octaves change at C, so A
  // is 9 and not 0.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0;
  int semitone = kSemitone[note[0] - 'A'];
  std::size_t i = 1;
  // The increment steps past the accidental, leaving i at the octave digit.
  if (note[i] == '#' || note[i] == 'b') semitone += note[i++] == '#' ? 1 : -1;
  // Exactly one digit must remain. For "C#" i is already 2, so the length test fails before
  // note[2] is looked at.
  if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return 0;
  // Numbers semitones so that A4 is 12 * 5 + 9 = 69, which gives 440 Hz below; C4 is 60, nine
  // semitones lower, about 261.6 Hz.
  const int midi = 12 * (note[i] - '0' + 1) + semitone;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// "A3:2 C4 - E4": notes or rests ("-"), each a beat long or the number of beats after ':'.
void readNotes(SoundRecipe& s, EntryReader& r) {
  const double beat = r.required("beat", 0.01, 4.0);
  std::istringstream in(r.text("notes"));
  std::string token;
  double at = 0;
  while (in >> token) {
    const auto colon = token.find(':');
    // With no colon, find gives npos and substr takes the whole token.
    const std::string pitch = token.substr(0, colon);
    double beats = 1;
    if (colon != std::string::npos) {
      try {
        std::size_t used = 0;
        beats = std::stod(token.substr(colon + 1), &used);
        // stod stops at the first character it can't use, so "2x" would pass as 2; comparing the
        // count of characters used rejects it.
        if (used != token.size() - colon - 1) beats = -1;
      } catch (const std::exception&) {
        // stod throws on text that is no number or is out of range; -1 sends these to the same
        // error as a bad length.
        beats = -1;
      }
      if (!(beats > 0 && beats <= 64)) r.fail("notes", "has a bad length in \"" + token + "\"");
    }
    const float f = pitch == "-" ? 0.0f : noteFrequency(pitch);
    if (pitch != "-" && f == 0) r.fail("notes", "has \"" + token + "\", which is no note");
    // A rest is stored with frequency 0 so that it still takes up time. With a beat of 0.5, "A3:2
    // C4" puts A3 at 0 for 1 second and C4 at 1 for 0.5, for a length of 1.5.
    s.notes.push_back({f, at, beats * beat});
    at += beats * beat;
  }
  if (s.notes.empty()) r.fail("notes", "is empty");
  if (at > SoundRecipe::kMaxLength) r.fail("notes", "last longer than 30 seconds");
  s.length = at;
}

float oscillate(SoundRecipe::Wave w, double cycles) {
  // Only the fraction of the cycle matters: 2.25 cycles is the same point of the wave as 0.25.
  const double f = cycles - std::floor(cycles);
  switch (w) {
    case SoundRecipe::Wave::Square:
      return f < 0.5 ? 1.0f : -1.0f;
    case SoundRecipe::Wave::Triangle:
      // Runs from 1 at the cycle's start through 0 at a quarter to -1 at the half, then back up.
      return static_cast<float>(4.0 * std::abs(f - 0.5) - 1.0);
    case SoundRecipe::Wave::Saw:
      return static_cast<float>(2.0 * f - 1.0);
    case SoundRecipe::Wave::Sine:
      break;
  }
  return static_cast<float>(std::sin(2.0 * kPi * f));
}

// Takes the lower of a rising and a falling ramp, so an attack and decay that overlap meet below
// full level. With length 1, attack 0.1 and decay 0.5, the level is 0.5 at t = 0.05 and again at t
// = 0.75. An attack or decay of 0 leaves out its ramp.
float envelope(double t, double length, float attack, float decay) {
  float e = 1;
  if (attack > 0) e = std::min(e, static_cast<float>(t / attack));
  if (decay > 0) e = std::min(e, static_cast<float>((length - t) / decay));
  return std::max(0.0f, e);
}

// Noise repeats for a name: the generator is seeded from it (FNV-1a), never from the clock.
std::uint64_t seedFor(const std::string& name) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char ch : name) h = (h ^ ch) * 1099511628211ull;
  // The lowest bit is set because the xorshift generator fed by this seed would stay at zero
  // forever.
  return h | 1;
}

}  // namespace

SoundRecipe SoundRecipe::parse(const json& entry) {
  if (!entry.is_object()) throw std::runtime_error("a sound is not an object");
  EntryReader r(entry);
  SoundRecipe s;
  s.name = r.text("name");
  if (s.name.empty()) r.fail("name", "is empty");
  // From here on errors name the sound; earlier ones can only say "a sound".
  r.setName(s.name);
  const std::string kind = r.text("kind");
  s.volume = static_cast<float>(r.number("volume", 1, 0, 1));
  s.sampleRate = static_cast<int>(r.number("sampleRate", 22050, kMinSampleRate, kMaxSampleRate));
  // Half the sample rate is the highest frequency the samples can carry, so the rate must be read
  // before any frequency: 22050 allows up to 11025 Hz.
  const double nyquist = s.sampleRate / 2.0;
  if (kind == "notes") {
    r.onlyFields({"name", "kind", "volume", "sampleRate", "attack", "decay", "wave", "notes", "beat"});
    s.kind = Kind::Notes;
    readNotes(s, r);
  } else {
    // Notes have no length field, as readNotes adds their length up; the other kinds must state
    // one.
    s.length = r.required("length", 0.001, kMaxLength);
    if (kind == "tone") {
      r.onlyFields(
          {"name", "kind", "volume", "sampleRate", "attack", "decay", "length", "wave", "frequency"});
      s.kind = Kind::Tone;
      s.frequency = static_cast<float>(r.required("frequency", 1, nyquist));
    } else if (kind == "sweep") {
      r.onlyFields(
          {"name", "kind", "volume", "sampleRate", "attack", "decay", "length", "wave", "from", "to"});
      s.kind = Kind::Sweep;
      s.from = static_cast<float>(r.required("from", 1, nyquist));
      s.to = static_cast<float>(r.required("to", 1, nyquist));
    } else if (kind == "noise") {
      r.onlyFields({"name", "kind", "volume", "sampleRate", "attack", "decay", "length", "lowpass"});
      s.kind = Kind::Noise;
      s.lowpass = static_cast<float>(r.number("lowpass", 1, 0.001, 1));
    } else {
      r.fail("kind", "must be \"tone\", \"sweep\", \"noise\" or \"notes\"");
    }
  }
  // For noise this gives sine, since onlyFields has already refused a "wave" there; the noise
  // branch of synthesize never reads it.
  s.wave = waveNamed(r);
  // The fallback is the value the new recipe already holds, which keeps the default in one place.
  s.attack = static_cast<float>(r.number("attack", s.attack, 0, kMaxLength));
  s.decay = static_cast<float>(r.number("decay", s.decay, 0, kMaxLength));
  return s;
}

AudioClip SoundRecipe::synthesize() const {
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = sampleRate;
  // Rounded to the nearest frame, so a product just under a whole number does not lose its last
  // one.
  const auto frames = static_cast<std::size_t>(std::llround(length * sampleRate));
  clip.samples.assign(frames, 0.0f);
  const double dt = 1.0 / sampleRate;
  switch (kind) {
    case Kind::Tone:
    case Kind::Sweep: {
      // Phase is summed so a sweep glides without clicks.
      double cycles = 0;
      for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) * dt;
        // A sweep changes by equal ratios in equal times: from 200 to 800 Hz it passes 400 Hz
        // halfway, not 500.
        const double f = kind == Kind::Tone ? frequency : from * std::pow(to / from, t / length);
        clip.samples[i] = oscillate(wave, cycles) * envelope(t, length, attack, decay);
        cycles += f * dt;
      }
      break;
    }
    case Kind::Noise: {
      std::uint64_t state = seedFor(name);
      // A one-pole filter darkens the noise and quietens it too; the gain gives the loudness back.
      const float gain = std::min(8.0f, std::sqrt((2.0f - lowpass) / lowpass));
      float y = 0;
      for (std::size_t i = 0; i < frames; ++i) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        // The top 24 bits of the state, divided by 2^23 and less 1, give a value from -1 up to
        // just under 1.
        const float x = static_cast<float>(state >> 40) / static_cast<float>(1 << 23) - 1.0f;
        // Moves y toward the new noise value by the fraction lowpass. At 1 the noise passes
        // unchanged with a gain of 1; at 0.1 it is smoothed and the gain is about 4.36.
        y += lowpass * (x - y);
        const double t = static_cast<double>(i) * dt;
        clip.samples[i] = std::clamp(y * gain, -1.0f, 1.0f) * envelope(t, length, attack, decay);
      }
      break;
    }
    case Kind::Notes:
      for (const Note& n : notes) {
        // A rest leaves its stretch at the zeros assigned above.
        if (n.frequency <= 0) continue;
        const auto first = static_cast<std::size_t>(std::llround(n.start * sampleRate));
        for (std::size_t i = first; i < frames; ++i) {
          // Time counts from the note's own start, so each note begins its wave and its envelope
          // afresh.
          const double t = static_cast<double>(i - first) * dt;
          if (t >= n.length) break;
          clip.samples[i] = oscillate(wave, t * n.frequency) * envelope(t, n.length, attack, decay);
        }
      }
      break;
  }
  // The recipe's volume becomes part of the samples; a source's own volume multiplies it at play
  // time.
  for (float& v : clip.samples) v *= volume;
  return clip;
}

}  // namespace engine
