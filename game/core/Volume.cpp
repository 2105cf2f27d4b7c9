// The master volume, set through the engine's audio when it has one.
#include "game/core/Volume.h"

#include "game/core/GameManager.h"
#include "platform/engine/audio/AudioSystem.h"

namespace game {

void setMasterVolume(engine::Engine& engine, float volume) {
  if (auto* audio = engine::AudioSystem::of(engine)) audio->setMasterVolume(volume);
}

void switchSound(engine::Engine& engine, const engine::Ref<engine::SceneObject>& soundOn,
                 const engine::Ref<engine::SceneObject>& soundOff, bool on) {
  if (soundOn) soundOn->setActive(on);
  if (soundOff) soundOff->setActive(!on);
  setMasterVolume(engine, on ? 1.0f : 0.0f);
  GameManager::Instance().IsSoundPlaying = on;
}

}  // namespace game
