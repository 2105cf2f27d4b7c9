// The sniper-mode balances and their labels.
#include "game/core/CoinsManager.h"

#include "game/core/Keys.h"
#include "platform/engine/Engine.h"

namespace game {

engine::Ref<CoinsManager> CoinsManager::instance;

void CoinsManager::onCreate() {
  // The reference outlives its scene: a manager whose scene is gone reads as empty here.
  if (!instance) instance = this;
  coinsUpdate();
  updateCash();
}

void CoinsManager::coinsUpdate() {
  coins = engine().settings().getInt(keys::playerCoins);
  if (coinsText) coinsText->text = std::to_string(coins) + " Coins";
}

void CoinsManager::updateCash() {
  cash = engine().settings().getInt(keys::playerCash);
  if (cashText) cashText->text = std::to_string(cash) + " Cash";
}

// The labels are refreshed only by coinsUpdate and updateCash.
void CoinsManager::rewardCoins() { coins = engine().settings().addInt(keys::playerCoins, coinReward); }

void CoinsManager::rewardCash(int cashReward) {
  cash = engine().settings().addInt(keys::playerCash, cashReward);
}

void CoinsManager::describe(engine::Describe<CoinsManager>& d) {
  d.field("coins", &CoinsManager::coins)
      .field("coinReward", &CoinsManager::coinReward)
      .field("coinsText", &CoinsManager::coinsText)
      .field("cash", &CoinsManager::cash)
      .field("cashText", &CoinsManager::cashText)
      .op("coinsUpdate", &CoinsManager::coinsUpdate)
      .op("updateCash", &CoinsManager::updateCash)
      .op("rewardCoins", &CoinsManager::rewardCoins)
      .op("rewardCash", &CoinsManager::rewardCash);
}

}  // namespace game
