// The sound device: mixes the engine's sources on the frame loop and queues the samples, keeping a
// short queue filled, so the audio clock advances by what the device has taken to play.
#pragma once

#include <SDL_audio.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/Mixer.h"

namespace desktop {

class AudioDevice final : public engine::Mixer {
 public:
  static constexpr double kQueueSeconds = 0.08;  // how far ahead of the speaker the mix runs

  // Null with `error` set when no device opens (no sound hardware, no audio server).
  static std::unique_ptr<AudioDevice> open(std::string& error);
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice() override;

  void frame(engine::AudioSystem& audio, float unscaledDeltaTime) override;
  int sampleRate() const { return rate_; }

 private:
  AudioDevice(SDL_AudioDeviceID device, int rate);
  SDL_AudioDeviceID device_;
  int rate_;
  std::vector<float> buffer_;
};

}  // namespace desktop
