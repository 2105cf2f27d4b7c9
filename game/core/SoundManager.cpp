// The sound service that outlives scene loads.
#include "game/core/SoundManager.h"

#include "game/core/Keys.h"
#include "game/core/Volume.h"
#include "platform/engine/Engine.h"

namespace game {

// Keeps one sound component alive across scene loads: the first one created claims the shared
// instance, and a later one destroys its own object. Clips go through the AudioSource on this
// object, while music has its own source in BgSound, which is controlled by volume alone.
engine::Ref<SoundManager> SoundManager::instance;

void SoundManager::onCreate() {
  // An empty instance falls through and is claimed below. The second test keeps a manager that
  // already holds the instance from destroying itself.
  if (instance && instance.get() != this) {
    engine().destroy(object());
    // Leaving here keeps the instance pointing at the surviving manager rather than at an object
    // about to go.
    return;
  }
  instance = this;
  object().dontDestroyOnLoad();
  applySoundVolume(engine());
}

void SoundManager::play(const engine::AudioClipRef& clip) {
  // Without an AudioSource on this object the clip is skipped silently.
  if (auto* source = get<engine::AudioSource>()) source->playOneShot(clip, 1.0f);
}

// The music plays at the level of the settings' music slider.
void SoundManager::PlayBgSound() {
  if (BgSound) BgSound->volume = storedVolume(engine(), keys::MusicVolume);
}

void SoundManager::StopBgMusic() {
  // The old level need not be remembered, because PlayBgSound reads it again from the settings.
  if (BgSound) BgSound->volume = 0;
}

void SoundManager::describe(engine::Describe<SoundManager>& d) {
  using S = SoundManager;
  d.field("BgSound", &S::BgSound)
      .field("ButtonBackClick", &S::ButtonBackClick)
      .field("MainMenuclickSound", &S::MainMenuclickSound)
      .field("BackNextClick", &S::BackNextClick)
      .field("CrossButtonClick", &S::CrossButtonClick)
      .field("WhatIsThat", &S::WhatIsThat)
      .field("PlayOrStartClick", &S::PlayOrStartClick)
      .field("OpenSound", &S::OpenSound)
      .field("MissionClick", &S::MissionClick)
      .field("UiItemShow", &S::UiItemShow)
      .field("Gunselection", &S::Gunselection)
      .op("OnButtonPressedSound", &S::OnButtonPressedSound)
      .op("PlayMainmenuClick", &S::PlayMainmenuClick)
      .op("PlayBackNextClick", &S::PlayBackNextClick)
      .op("CrossButtonClickSound", &S::CrossButtonClickSound)
      .op("PlayWhatIsThat", &S::PlayWhatIsThat)
      .op("PlayOrStartClickSound", &S::PlayOrStartClickSound)
      .op("PlayOpenSound", &S::PlayOpenSound)
      .op("PlayMissionSound", &S::PlayMissionSound)
      .op("ModeSelection", &S::ModeSelection)
      .op("playGunselectionSound", &S::playGunselectionSound)
      .op("PlayBgSound", &S::PlayBgSound)
      .op("StopBgMusic", &S::StopBgMusic);
}

}  // namespace game
