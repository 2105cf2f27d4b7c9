// Brings in the next wave of enemies when asked: each wave is a prepared, hidden group.
#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace kit {

class WaveSpawner : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> waves;  // shown one at a time, in order
  int nextWave = 0;
  int wavesSpawned = 0;

  // Shows the next prepared wave; past the last one it does nothing.
  void SpawnNextWave();

  static void describe(engine::Describe<WaveSpawner>& d);
};

}  // namespace kit
