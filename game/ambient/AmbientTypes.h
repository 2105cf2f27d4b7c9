// Registration of the ambient motion and effect components.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void registerAmbient(engine::Registry& registry);
}  // namespace game
