// The pair of sound switches that most front-end screens carry, with their two indicators.
#pragma once

#include "game/core/Volume.h"
#include "game/frontend/ScreenActions.h"
#include "platform/engine/Engine.h"

namespace game {

class SoundSwitchScreen : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> SoundOn;
  engine::Ref<engine::SceneObject> SoundOff;

  void SoundOnn() { switchSound(engine(), SoundOn, SoundOff, true); }
  void SoundOFFF() { switchSound(engine(), SoundOn, SoundOff, false); }

 protected:
  template <class T>
  static void describeSoundSwitch(engine::Describe<T>& d) {
    d.field("SoundOn", &SoundSwitchScreen::SoundOn)
        .field("SoundOff", &SoundSwitchScreen::SoundOff)
        .op("SoundOnn", &SoundSwitchScreen::SoundOnn)
        .op("SoundOFFF", &SoundSwitchScreen::SoundOFFF);
  }
};

}  // namespace game
