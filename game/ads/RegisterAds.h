// Registration of the ad service's component types.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void registerAds(engine::Registry& registry);
}  // namespace game
