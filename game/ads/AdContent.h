// content/ads.json: the defaults of the ad service's settings (identifiers, sequences, banner) and
// how the stand-in ad networks answer.
#pragma once

#include <filesystem>

#include "game/ads/AdSettings.h"
#include "platform/adsdk/AdNetworks.h"

namespace game {

struct AdContent {
  AdSettings settings;
  adsdk::AdBehaviour behaviour;
};

// Throws std::runtime_error naming the file and the entry at fault when it is missing or malformed.
AdContent loadAdContent(const std::filesystem::path& file);

// Loads <contentDir>/ads.json, makes its settings the defaults of every AdManager created from now
// on, and adds the stand-in networks to the engine. Run it after the registration, which resets
// the defaults.
adsdk::AdNetworks& addAdServices(engine::Engine& engine, const std::filesystem::path& contentDir);

}  // namespace game
