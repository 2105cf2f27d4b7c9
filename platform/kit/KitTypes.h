// Registration of the first-person player, weapon-holder and NPC kit.
#pragma once

namespace engine {
class Registry;
}

namespace kit {
void registerKit(engine::Registry& registry);
void resetStatics();
}  // namespace kit
