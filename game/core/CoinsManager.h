// The sniper-mode currency display: the coin and cash balances and the rewards that raise them.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ui/Text.h"

namespace game {

class CoinsManager : public engine::Component {
 public:
  static engine::Ref<CoinsManager> instance;

  int coins = 0;
  int coinReward = 0;
  engine::Ref<engine::Text> coinsText;
  int cash = 0;
  engine::Ref<engine::Text> cashText;

  void coinsUpdate();
  void updateCash();
  void rewardCoins();
  void rewardCash(int cashReward);

  void onCreate() override;

  static void describe(engine::Describe<CoinsManager>& d);
};

}  // namespace game
