// Registration of the game state, currency display and sound service.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void registerCore(engine::Registry& registry);
}  // namespace game
