// Registration of the commando maps' cut scenes, pickups and hazards.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void registerCommandoExtras(engine::Registry& registry);
}  // namespace game
