// The sound device moves the audio clock by what it queues for playing, and no further than its
// short queue: a device that takes nothing holds the clock still.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/desktop/AudioDevice.h"
#include "platform/engine/audio/AudioSystem.h"
#include "support/EnvVar.h"
#include "support/Harness.h"

namespace {

TEST(AudioDevice, TheClockFollowsTheQueuedSamplesAndStopsWhenTheQueueIsFull) {
  harness::EnvVar driver("SDL_AUDIODRIVER", "dummy");  // plays nothing, drains in real time
  harness::Harness h;
  engine::AudioSystem& audio = engine::addAudio(
      h.engine(), engine::AudioLibrary::parse({{"sounds", nlohmann::json::array()}}, "test"));
  std::string why;
  std::unique_ptr<desktop::AudioDevice> device = desktop::AudioDevice::open(why);
  if (!device) GTEST_SKIP() << "no dummy sound device: " << why;
  desktop::AudioDevice& d = *device;
  audio.setMixer(std::move(device));

  h.frames(1);
  EXPECT_NEAR(audio.dspTime(), desktop::AudioDevice::kQueueSeconds, 1.0 / d.sampleRate());
  // Frames that come faster than the device plays find the queue full and mix nothing more.
  for (int i = 0; i < 5; ++i) h.frames(1);
  EXPECT_LT(audio.dspTime(), desktop::AudioDevice::kQueueSeconds + 0.05);
  audio.setMixer(std::make_unique<engine::SilentMixer>());
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
