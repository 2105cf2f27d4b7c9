// The engine's audio: the sound library, the playing sources, the master volume and the audio clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/RecentList.h"
#include "platform/engine/audio/AudioLibrary.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/Mixer.h"

namespace engine {

class AudioSystem : public EngineService {
 public:
  enum class PlayKind { Play, OneShot, Scheduled };
  // Every play asked of a source, as tests read them back.
  struct PlayRecord {
    std::string object;
    std::string clip;
    PlayKind kind;
    double at;     // audio clock time it sounds from
    float volume;  // the source's volume, times the one-shot's scale
    std::int64_t frame;
  };
  static constexpr std::size_t kRecordLimit = 1024;  // older records are dropped

  explicit AudioSystem(AudioLibrary library);

  // The engine's audio system, or null when the engine has none.
  static AudioSystem* of(const Engine& engine) { return engine.service<AudioSystem>(); }

  AudioLibrary& library() { return library_; }
  // The clip a reference names; an unknown name is logged once and gives null.
  std::shared_ptr<const AudioClip> resolve(const AudioClipRef& ref, Log& log);

  // The audio clock in seconds. It moves only while audio runs: by unscaled frame time headless, by
  // what the device has been given to play on the desktop.
  double dspTime() const { return clock_; }
  // A held clock models a stalled device: the clock, the voices and scheduled starts all wait.
  void holdClock(bool held) { held_ = held; }
  bool clockHeld() const { return held_; }

  // The listener's volume over every source, music included: 0 to 1.
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }
  // The player's chosen level under the master volume (a settings slider): 0 to 1. Every source is
  // heard at its own volume times the master volume times this.
  void setPlayerVolume(float volume);
  float playerVolume() const { return player_; }

  // The desktop hands its sound device over here; the silent mixer runs until then.
  void setMixer(std::unique_ptr<Mixer> mixer) { mixer_ = std::move(mixer); }
  // Hands the mixer over (to be wrapped by one that watches it); the silent mixer takes its place.
  std::unique_ptr<Mixer> releaseMixer();

  // Moves the clock and the voices on by `seconds` with nothing heard.
  void advance(double seconds);
  // The same up to exactly that clock time, so a replay meets the recorded clock bit for bit.
  void advanceTo(double clock);
  // Writes `frames` stereo frames (left, right) at `sampleRate` into `out` and moves the clock on by
  // their length; silence while the clock is held. Runs on the frame loop: a device that plays from
  // a thread of its own is given queued samples, it never calls this from that thread.
  void mix(float* out, int frames, int sampleRate);

  const RecentList<PlayRecord, kRecordLimit>& plays() const { return plays_; }

  void beginFrame(Engine& engine) override;
  void sceneChanged(Engine& engine) override;

 private:
  friend class AudioSource;
  void track(AudioSource& source) { sources_.emplace_back(&source); }
  void note(const AudioSource& source, const AudioClipRef& clip, PlayKind kind, double at, float volume);
  void run(const MixBlock& block);
  void prune();

  AudioLibrary library_;
  std::unique_ptr<Mixer> mixer_;
  std::vector<Ref<AudioSource>> sources_;         // those with voices
  std::unordered_set<std::string> unknownClips_;  // logged already
  RecentList<PlayRecord, kRecordLimit> plays_;
  double clock_ = 0;
  float master_ = 1;
  float player_ = 1;
  bool held_ = false;
};

// Adds the audio system with the sounds of `contentDir`/sounds.json and the silent mixer. Throws
// std::runtime_error when the sounds file cannot be read.
AudioSystem& addAudio(Engine& engine, const std::filesystem::path& contentDir);
AudioSystem& addAudio(Engine& engine, AudioLibrary library);

}  // namespace engine
