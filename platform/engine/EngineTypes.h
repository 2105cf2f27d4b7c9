// Registration of the engine's own component types (UI, physics, audio, rendering, navigation).
#pragma once

namespace engine {
class Registry;
void registerEngine(Registry& registry);
}  // namespace engine
