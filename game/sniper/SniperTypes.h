// Registration of the sniper missions' components and the reset of their class-wide values.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void registerSniper(engine::Registry& registry);
}  // namespace game
