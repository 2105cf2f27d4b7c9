// The pause screen's sound switch.
#include "game/core/PauseSoundOnOff.h"

#include "game/core/GameManager.h"
#include "game/core/Volume.h"
#include "platform/engine/audio/AudioSystem.h"

namespace game {

// Shows whether sound really plays (the master volume, which the HUD's own switch also sets) and
// remembers it; the volume itself is left as it is.
void PauseSoundOnOff::onCreate() {
  GameManager& state = GameManager::Instance();
  if (const auto* audio = engine::AudioSystem::of(engine())) state.IsSoundPlaying = audio->masterVolume() > 0;
  bool on = state.IsSoundPlaying;
  if (SoundOn) SoundOn->setActive(on);
  if (SoundOff) SoundOff->setActive(!on);
}

void PauseSoundOnOff::SoundOnn() { switchSound(engine(), SoundOn, SoundOff, true); }
void PauseSoundOnOff::SoundOFFF() { switchSound(engine(), SoundOn, SoundOff, false); }

void PauseSoundOnOff::describe(engine::Describe<PauseSoundOnOff>& d) {
  d.field("SoundOn", &PauseSoundOnOff::SoundOn)
      .field("SoundOff", &PauseSoundOnOff::SoundOff)
      .op("SoundOnn", &PauseSoundOnOff::SoundOnn)
      .op("SoundOFFF", &PauseSoundOnOff::SoundOFFF);
}

}  // namespace game
