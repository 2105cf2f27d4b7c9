// The pause screen's sound switch.
#include "game/core/PauseSoundOnOff.h"

#include "game/core/GameManager.h"
#include "game/core/Volume.h"

namespace game {

void PauseSoundOnOff::showState(bool on) {
  if (SoundOn) SoundOn->setActive(on);
  if (SoundOff) SoundOff->setActive(!on);
}

// Shows the state the run remembers; the volume itself is left as it is.
void PauseSoundOnOff::onCreate() { showState(GameManager::Instance().IsSoundPlaying); }

void PauseSoundOnOff::SoundOnn() {
  showState(true);
  setMasterVolume(engine(), 1);
  GameManager::Instance().IsSoundPlaying = true;
}

void PauseSoundOnOff::SoundOFFF() {
  showState(false);
  setMasterVolume(engine(), 0);
  GameManager::Instance().IsSoundPlaying = false;
}

void PauseSoundOnOff::describe(engine::Describe<PauseSoundOnOff>& d) {
  d.field("SoundOn", &PauseSoundOnOff::SoundOn)
      .field("SoundOff", &PauseSoundOnOff::SoundOff)
      .op("SoundOnn", &PauseSoundOnOff::SoundOnn)
      .op("SoundOFFF", &PauseSoundOnOff::SoundOFFF);
}

}  // namespace game
