// The master volume, set through the engine's audio when it has one.
#include "game/core/Volume.h"

#include "platform/engine/audio/AudioSystem.h"

namespace game {

void setMasterVolume(engine::Engine& engine, float volume) {
  if (auto* audio = engine::AudioSystem::of(engine)) audio->setMasterVolume(volume);
}

}  // namespace game
