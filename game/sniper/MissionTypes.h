// Registration of the mission scene's components and the reset of their class-wide values.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void registerSniperMissions(engine::Registry& registry);
}  // namespace game
