// game-check's look at the commando maps: no character stands inside the world's solids, and every
// enemy of a level can be reached on foot from that level's spawn point.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/content/ContentError.h"

namespace game {

// Characters whose colliders sink deeper than this into a solid (other than the ground under
// their feet) are reported.
inline constexpr float kMaxSink = 0.05f;

// Every mistake of the scene's mission controllers' levels; none for a scene without one.
std::vector<engine::ContentError> checkLevels(const engine::Scene& scene, const std::string& file);

}  // namespace game
