// The stand-in networks' frame: ads whose time is up close, then the due events are delivered.
#include "platform/adsdk/AdNetworks.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace adsdk {

AdNetworks::AdNetworks(engine::Engine& engine, AdBehaviour behaviour)
    : behaviour_(std::move(behaviour)), queue_(engine.time()), overlay_(engine.time(), engine.log()) {}

void AdNetworks::initializeAdUnits(const std::string& appId) {
  adUnitsInitialized_ = true;
  adUnitsAppId_ = appId;
}

void AdNetworks::removeBanner(const BannerClient& banner) { std::erase(banners_, &banner); }

void AdNetworks::endFrame(engine::Engine&) {
  overlay_.closeDue();
  queue_.deliverDue();
}

AdNetworks& addAdNetworks(engine::Engine& engine, AdBehaviour behaviour) {
  return engine.addService(std::make_unique<AdNetworks>(engine, std::move(behaviour)));
}

}  // namespace adsdk
