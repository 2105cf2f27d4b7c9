// The master volume over every sound of the game, music included.
#pragma once

#include "platform/engine/Engine.h"

namespace game {

void setMasterVolume(engine::Engine& engine, float volume);

}  // namespace game
