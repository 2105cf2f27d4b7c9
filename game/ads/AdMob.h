// The game's own wrapper around the AdMob banner and interstitial, with the interstitial's
// give-up rule: after 20 immediate retries of a failed load it stops for the run of the game.
#pragma once

#include <memory>
#include <string>

#include "platform/adsdk/AdNetworks.h"
#include "platform/engine/Log.h"

namespace game {

class AdMob {
 public:
  static constexpr int kMaxInterstitialRetries = 20;

  AdMob(engine::Log& log, adsdk::AdNetworks& networks) : log_(log), networks_(networks) {}
  AdMob(const AdMob&) = delete;
  AdMob& operator=(const AdMob&) = delete;

  std::unique_ptr<adsdk::BannerClient> bannerView;
  std::unique_ptr<adsdk::FullScreenAdClient> interstitial;
  bool interstitialShowed = false;  // cleared whenever a new interstitial is requested
  bool interstitialStopped = false;
  int interstitialFailedCounter = 0;  // never reset in a run of the game
  std::string interstitialID;

  void RequestBanner(const std::string& adID, adsdk::BannerFormat adSize, adsdk::BannerAnchor adPosition);
  void RequestInterstitial(const std::string& adID);
  bool ShowInterstitial();
  adsdk::LoadRequest createAdRequest() const;
  void ReinitializeIterstitial();

  void HandleAdLoaded();
  void HandleFailedToReceiveAd(const adsdk::LoadError& error);
  void HandleAdOpened();
  void HandleAdClosing();
  void HandleAdClosed();
  void HandleAdLeftApplication();

  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const adsdk::LoadError& error);
  void HandleInterstitialOpened();
  void HandleInterstitialClosing();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();

 private:
  engine::Log& log_;
  adsdk::AdNetworks& networks_;
};

}  // namespace game
