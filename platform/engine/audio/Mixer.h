// Where mixed sound goes and what moves the audio clock: nothing headless, a sound device on the desktop.
#pragma once

namespace engine {

class AudioSystem;

class Mixer {
 public:
  virtual ~Mixer() = default;
  // At the start of every frame. A device tops its output up with AudioSystem::mix, which moves the
  // clock on by what it mixed.
  virtual void frame(AudioSystem& audio, float unscaledDeltaTime) = 0;
};

// Headless: nothing is heard, the voices and the clock move on by the frame's unscaled time.
class SilentMixer final : public Mixer {
 public:
  void frame(AudioSystem& audio, float unscaledDeltaTime) override;
};

}  // namespace engine
