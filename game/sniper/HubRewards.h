// What the sniper hub pays: cash into "playerCash" with the balance label kept up to date, and
// rewarded videos that pay only once watched to the end.
#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace game {

// Adds `amount` to "playerCash" and refreshes the scene's cash label.
void payCash(engine::Engine& engine, int amount);

// Asks the ad service for a rewarded video; `reward` runs once if it is watched to the end.
void watchRewardedVideo(engine::Component& requester, std::function<void()> reward);

// A rewarded video that pays `amount` of cash.
void watchVideoForCash(engine::Component& requester, int amount);

}  // namespace game
