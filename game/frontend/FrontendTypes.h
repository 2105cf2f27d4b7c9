// Registration of the front-end screens.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void registerFrontend(engine::Registry& registry);
}  // namespace game
