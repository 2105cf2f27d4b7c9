// game-check's look at the sniper mission scene: every target of a mission can be seen from the
// mission's start position within its look limits, and every walker can walk to where it goes.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/content/ContentError.h"

namespace game {

// Every mistake of the scene's missions; none for a scene without a gamePlayManager. The scene is
// built but not running: the world is its own solids, with each mission's root as it shows.
std::vector<engine::ContentError> checkSniperMissions(const engine::Scene& scene, const std::string& file);

}  // namespace game
