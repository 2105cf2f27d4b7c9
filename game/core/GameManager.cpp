// The run's game state singleton.
#include "game/core/GameManager.h"

#include <memory>

namespace game {

namespace {
std::unique_ptr<GameManager>& slot() {
  static std::unique_ptr<GameManager> instance;
  return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
  auto& s = slot();
  if (!s) s.reset(new GameManager());
  return *s;
}

// A new engine (every test) starts with no instance, as a new run does.
void GameManager::resetStatics() { slot().reset(); }

}  // namespace game
