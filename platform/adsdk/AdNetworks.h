// The four ad networks' client libraries, played in process: their shared state, the queue their
// events come through and the overlay their ads are shown on. Nothing here reaches a network.
#pragma once

#include <string>
#include <vector>

#include "platform/adsdk/AdBehaviour.h"
#include "platform/adsdk/AdEventQueue.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/BannerClient.h"
#include "platform/adsdk/CacheClient.h"
#include "platform/adsdk/FullScreenAdClient.h"
#include "platform/adsdk/PlacementClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"

namespace adsdk {

class AdNetworks : public engine::EngineService {
 public:
  AdNetworks(engine::Engine& engine, AdBehaviour behaviour);
  AdNetworks(const AdNetworks&) = delete;
  AdNetworks& operator=(const AdNetworks&) = delete;

  AdBehaviour& behaviour() { return behaviour_; }
  AdEventQueue& queue() { return queue_; }
  AdOverlay& overlay() { return overlay_; }

  // The ad-unit network: set up once with the application's identifier, it has a single rewarded
  // video for the whole application. Its banners and interstitials are made by the game.
  void initializeAdUnits(const std::string& appId);
  bool adUnitsInitialized() const { return adUnitsInitialized_; }
  const std::string& adUnitsAppId() const { return adUnitsAppId_; }
  FullScreenAdClient& adUnitRewardedVideo() { return adUnitRewardedVideo_; }

  CacheClient& cache() { return cache_; }
  PlacementClient& placements() { return placements_; }

  // Live banners, for the presenter to draw the visible ones.
  const std::vector<const BannerClient*>& banners() const { return banners_; }
  // The application's screen went away (the window closed) while ads were up.
  void destroyActivity() { overlay_.destroyActivity(); }

  void endFrame(engine::Engine&) override;

 private:
  friend class BannerClient;
  void addBanner(const BannerClient& banner) { banners_.push_back(&banner); }
  void removeBanner(const BannerClient& banner);

  AdBehaviour behaviour_;
  AdEventQueue queue_;
  AdOverlay overlay_;
  std::vector<const BannerClient*> banners_;
  bool adUnitsInitialized_ = false;
  std::string adUnitsAppId_;
  FullScreenAdClient adUnitRewardedVideo_{*this, Network::Admob, AdKind::Rewarded};
  CacheClient cache_{*this};
  PlacementClient placements_{*this};
};

// Adds the stand-in networks to the engine; their events arrive at the end of each frame.
AdNetworks& addAdNetworks(engine::Engine& engine, AdBehaviour behaviour = {});

}  // namespace adsdk
