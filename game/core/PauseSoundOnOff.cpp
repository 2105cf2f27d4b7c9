// The pause screen's sound switch.
#include "game/core/PauseSoundOnOff.h"

#include "game/core/GameManager.h"
#include "game/core/Volume.h"

namespace game {

// Shows the state the run remembers; the volume itself is left as it is.
void PauseSoundOnOff::onCreate() {
  bool on = GameManager::Instance().IsSoundPlaying;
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
