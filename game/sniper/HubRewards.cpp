// The sniper hub's payments.
#include "game/sniper/HubRewards.h"

#include "game/ads/AdManager.h"
#include "game/core/CoinsManager.h"
#include "game/core/Keys.h"
#include "platform/engine/Engine.h"

namespace game {

// Adds cash straight to the stored balance, then has a CoinsManager, if there is one, redraw it;
// rewarded videos end here too, through a callback handed to the ad service.
void payCash(engine::Engine& engine, int amount) {
  engine.settings().addInt(keys::playerCash, amount);
  if (CoinsManager::instance) CoinsManager::instance->updateCash();
}

void watchRewardedVideo(engine::Component& requester, std::function<void()> reward) {
  if (AdManager* ads = AdManager::Instance(requester.engine())) ads->ShowRewardedVideo(requester, std::move(reward));
}

// The amount is copied into the callback, which runs after this call has returned.
void watchVideoForCash(engine::Component& requester, int amount) {
  watchRewardedVideo(requester, [&engine = requester.engine(), amount] { payCash(engine, amount); });
}

}  // namespace game
