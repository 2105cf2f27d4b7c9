// A component that plays clips: one main voice (play, scheduled play) and overlapping one-shots.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/audio/AudioVoice.h"
#include "platform/engine/render/NamedEnumCodec.h"

namespace engine {

class AudioSystem;

// Written "auto", "fixed" or "dynamic".
enum class VelocityUpdateMode { Auto, Fixed, Dynamic };
inline constexpr std::array<std::string_view, 3> kVelocityUpdateModeNames = {"auto", "fixed", "dynamic"};
template <>
struct FieldCodec<VelocityUpdateMode> : NamedEnumCodec<VelocityUpdateMode, kVelocityUpdateModeNames> {};

class AudioSource : public Component {
 public:
  // One-shots past this many on one source take the place of the oldest, so a source told to play
  // every frame while its pitch is 0 cannot pile up voices without end.
  static constexpr std::size_t kMaxOneShots = 16;

  AudioClipRef clip;
  float volume = 1;  // 0 to 1; a source at 0 keeps playing unheard
  float pitch = 1;   // speed of play; 0 holds the voices where they are
  bool loop = false;
  bool playOnAwake = false;  // scene files name the sources that start by themselves
  float spatialBlend = 0;    // 0 flat, 1 placed in the world
  float panStereo = 0;       // -1 left to 1 right
  VelocityUpdateMode velocityUpdateMode = VelocityUpdateMode::Auto;

  static void describe(Describe<AudioSource>& d);

  // Starts `clip` from its beginning, in place of what the main voice played.
  void play();
  // Plays `c` once over whatever the source already plays.
  void playOneShot(const AudioClipRef& c, float volumeScale = 1);
  // Starts `clip` when the audio clock reaches `dspTime` (at once if it has), cutting off the main
  // voice then and not before. A second schedule replaces one still waiting.
  void playScheduled(double dspTime);
  void stop();

  // The main voice sounds (a scheduled play still waiting does not count).
  bool isPlaying() const { return run_.main.has_value(); }
  bool isScheduled() const { return run_.pending.has_value(); }
  // Seconds into the main voice's clip (the frame clock stays at engine().time()).
  double time() const { return run_.main ? run_.main->position : 0.0; }
  void setTime(double seconds);
  const std::optional<AudioVoice>& mainVoice() const { return run_.main; }
  const std::optional<AudioVoice>& scheduledVoice() const { return run_.pending; }
  const std::vector<AudioVoice>& oneShots() const { return run_.oneShots; }

  // Room for the most one-shots at once and its clip made, so a shot's sound allocates nothing.
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  // Play-time state; a copy of the source starts silent.
  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = delete;
    std::optional<AudioVoice> main, pending;
    std::vector<AudioVoice> oneShots;
    bool tracked = false;  // the audio system plays it
    bool warnedNoSystem = false;
  };

  // The system and the clip, or null (logged) when either is missing.
  AudioSystem* ready(const AudioClipRef& c, std::shared_ptr<const AudioClip>& out);
  // The audio system moves the voices on.
  void run(const MixBlock& block, float masterVolume);
  bool silent() const { return !run_.main && !run_.pending && run_.oneShots.empty(); }

  Run run_;
};

}  // namespace engine
