// The master volume over every sound of the game, music included, and the sound switches.
#pragma once

#include "platform/engine/Component.h"

namespace game {

void setMasterVolume(engine::Engine& engine, float volume);

// A stored volume slider ("SoundVolume", "MusicVolume") as a share from 0 to 1; nothing stored, or
// a value that isn't a percentage, reads as full.
float storedVolume(const engine::Engine& engine, const char* key);
// Sets the player's sound level from "SoundVolume" (the master volume and the switches stay as
// they are).
void applySoundVolume(engine::Engine& engine);

// A sound switch: mutes or unmutes everything, shows the indicator of the new state and keeps the
// choice in the game state for the rest of the run.
void switchSound(engine::Engine& engine, const engine::Ref<engine::SceneObject>& soundOn,
                 const engine::Ref<engine::SceneObject>& soundOff, bool on);

}  // namespace game
