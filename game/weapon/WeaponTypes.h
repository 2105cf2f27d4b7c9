// Registration of the weapon module's component types.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void registerWeapon(engine::Registry& registry);
}  // namespace game
