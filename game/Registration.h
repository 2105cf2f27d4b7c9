// Registers every component type of the platform layers and the game with one registry.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void registerAll(engine::Registry& registry);
}  // namespace game
