// Registration of the commando missions' mission controller.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void registerCommando(engine::Registry& registry);
}  // namespace game
