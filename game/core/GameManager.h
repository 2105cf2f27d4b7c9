// The run's game state: kill and head-shot counts of the current commando mission and three flags.
#pragma once

namespace game {

class GameManager {
 public:
  // The one instance, made on first use; never empty.
  static GameManager& Instance();
  static void resetStatics();

  int KilledEnemiesCount = 0;
  int HeadShotCount = 0;
  // Starts on, as the master volume does in every run; the pause switch reads the volume itself.
  bool IsSoundPlaying = true;
  bool IsForHealth = false;
  bool IsSniperMode = false;

 private:
  GameManager() = default;
};

}  // namespace game
