// The sound switch of the pause screens: shows the run's switch state and mutes or unmutes all.
#pragma once

#include "platform/engine/Component.h"

namespace game {

class PauseSoundOnOff : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> SoundOn;
  engine::Ref<engine::SceneObject> SoundOff;

  void SoundOnn();
  void SoundOFFF();
  void onCreate() override;

  static void describe(engine::Describe<PauseSoundOnOff>& d);
};

}  // namespace game
