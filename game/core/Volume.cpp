// The master volume, set through the engine's audio when it has one.
#include "game/core/Volume.h"

#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "platform/engine/audio/AudioSystem.h"

namespace game {

// Passes sound levels to the engine's audio system and does nothing when the engine has none, with
// stored percentages turned into shares from 0 to 1 on the way.
void setMasterVolume(engine::Engine& engine, float volume) {
  if (auto* audio = engine::AudioSystem::of(engine)) audio->setMasterVolume(volume);
}

float storedVolume(const engine::Engine& engine, const char* key) {
  int percent = engine.settings().getInt(key, 100);
  // A stored 40 gives 0.4, while -5 or 130 gives 1.0; the float divisor matters, since integer
  // division would turn 40 into 0.
  return percent < 0 || percent > 100 ? 1.0f : static_cast<float>(percent) / 100.0f;
}

void applySoundVolume(engine::Engine& engine) {
  if (auto* audio = engine::AudioSystem::of(engine)) audio->setPlayerVolume(storedVolume(engine, keys::SoundVolume));
}

void switchSound(engine::Engine& engine, const engine::Ref<engine::SceneObject>& soundOn,
                 const engine::Ref<engine::SceneObject>& soundOff, bool on) {
  if (soundOn) soundOn->setActive(on);
  if (soundOff) soundOff->setActive(!on);
  setMasterVolume(engine, on ? 1.0f : 0.0f);
  // The state is recorded even when there is no audio system or indicator to change.
  GameManager::Instance().IsSoundPlaying = on;
}

}  // namespace game
