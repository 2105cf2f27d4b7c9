// The wave spawner of the commando maps.
#include "platform/kit/WaveSpawner.h"

#include "platform/engine/Registry.h"

namespace kit {

// Walks the list with nextWave as its cursor: an empty entry is used up and passed over within the
// same call, so a call shows at most one wave and wavesSpawned counts only those shown.
void WaveSpawner::SpawnNextWave() {
  while (nextWave >= 0 && static_cast<std::size_t>(nextWave) < waves.size()) {
    engine::SceneObject* wave = waves[static_cast<std::size_t>(nextWave++)].get();
    if (!wave) continue;
    wave->setActive(true);
    ++wavesSpawned;
    return;
  }
}

void WaveSpawner::describe(engine::Describe<WaveSpawner>& d) {
  d.field("waves", &WaveSpawner::waves)
      .field("nextWave", &WaveSpawner::nextWave)
      .op("SpawnNextWave", &WaveSpawner::SpawnNextWave);
}

}  // namespace kit
