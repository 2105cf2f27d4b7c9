// Opening the sound device and topping its queue up every frame.
#include "platform/desktop/AudioDevice.h"

#include <SDL.h>

#include <algorithm>

#include "platform/desktop/Host.h"
#include "platform/engine/audio/AudioSystem.h"

namespace desktop {

namespace {
constexpr int kChannels = 2;
constexpr Uint32 kBytesPerFrame = kChannels * sizeof(float);
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error) {
  host::prepareSound();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to what the hardware takes, so the queue is always stereo floats.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<AudioDevice>(new AudioDevice(device, have.freq));
}

AudioDevice::AudioDevice(SDL_AudioDeviceID device, int rate) : device_(device), rate_(rate) {
  buffer_.resize(static_cast<std::size_t>(rate_ * kQueueSeconds + 1) * kChannels);
}

AudioDevice::~AudioDevice() { SDL_CloseAudioDevice(device_); }

void AudioDevice::frame(engine::AudioSystem& audio, float) {
  // Only what the device has drained is mixed again: a stalled device holds the clock still.
  auto target = static_cast<Uint32>(rate_ * kQueueSeconds);
  Uint32 queued = SDL_GetQueuedAudioSize(device_) / kBytesPerFrame;
  if (queued >= target) return;
  int frames = static_cast<int>(std::min<std::size_t>(target - queued, buffer_.size() / kChannels));
  audio.mix(buffer_.data(), frames, rate_);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(frames) * kBytesPerFrame);
}

}  // namespace desktop
