// The sound service: interface sounds of every menu and the background music, kept across scenes.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

namespace game {

class SoundManager : public engine::Component {
 public:
  static engine::Ref<SoundManager> instance;

  engine::Ref<engine::AudioSource> BgSound;
  engine::AudioClipRef ButtonBackClick;
  engine::AudioClipRef MainMenuclickSound;
  engine::AudioClipRef BackNextClick;
  engine::AudioClipRef CrossButtonClick;
  engine::AudioClipRef WhatIsThat;
  engine::AudioClipRef PlayOrStartClick;
  engine::AudioClipRef OpenSound;
  engine::AudioClipRef MissionClick;
  engine::AudioClipRef UiItemShow;
  engine::AudioClipRef Gunselection;

  void OnButtonPressedSound() { play(ButtonBackClick); }
  void PlayMainmenuClick() { play(MainMenuclickSound); }
  void PlayBackNextClick() { play(BackNextClick); }
  void CrossButtonClickSound() { play(CrossButtonClick); }
  void PlayWhatIsThat() { play(WhatIsThat); }
  void PlayOrStartClickSound() { play(PlayOrStartClick); }
  void PlayOpenSound() { play(OpenSound); }
  void PlayMissionSound() { play(MissionClick); }
  void ModeSelection() { play(UiItemShow); }
  void playGunselectionSound() { play(Gunselection); }
  // Music is muted, never stopped: it goes on silently and is heard again from where it got to.
  void PlayBgSound();
  void StopBgMusic();

  void onCreate() override;

  static void describe(engine::Describe<SoundManager>& d);

 private:
  void play(const engine::AudioClipRef& clip);
};

}  // namespace game
