// The master volume over every sound of the game, music included, and the sound switches.
#pragma once

#include "platform/engine/Engine.h"

namespace game {

void setMasterVolume(engine::Engine& engine, float volume);

// A sound switch: mutes or unmutes everything, shows the indicator of the new state and keeps the
// choice in the game state for the rest of the run.
void switchSound(engine::Engine& engine, const engine::Ref<engine::SceneObject>& soundOn,
                 const engine::Ref<engine::SceneObject>& soundOff, bool on);

}  // namespace game
