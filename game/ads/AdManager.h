// The ad service: one long-lived component that sets up the ad networks and shows ads from
// configured sequences, each request trying the sequence's next network and then its fall-back.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ads/AdMob.h"
#include "game/ads/AdNetwork.h"
#include "game/ads/AdSettings.h"
#include "platform/adsdk/AdNetworks.h"
#include "platform/engine/Component.h"

namespace game {

class AdManager : public engine::Component, public AdSettings {
  // First, so that the clients below, which point into it, are gone before it is.
  std::unique_ptr<adsdk::AdNetworks> dormant_;

 public:
  // The placement of the engine's network that serves rewarded videos.
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  AdManager() : AdSettings(defaults_) {}
  static void describe(engine::Describe<AdManager>& d);

  static engine::Ref<AdManager> _instance;
  // The service, or null when no loaded scene holds one (callers then skip their request).
  static AdManager* Instance(engine::Engine& engine);
  // What every new AdManager starts from (content/ads.json); a scene's values override them.
  static void useDefaults(AdSettings settings) { defaults_ = std::move(settings); }
  static void resetStatics();

  int currentSeqNum = 0;
  engine::Ref<adsdk::FullScreenAdClient> rewardBasedVideo;  // the AdMob client's single rewarded video
  bool initialized = false;
  std::unique_ptr<adsdk::FullScreenAdClient> interstitialAd;
  bool isLoaded = false;
  bool didClose = false;
  std::unique_ptr<adsdk::FullScreenAdClient> rewardedVideoAd;
  bool isLoadedRewarded = false;
  bool didCloseRewarded = false;
  std::string admobBannerID, admobInterstitialID, chartboostID, chartboostSignature, engineAdsID;
  bool initAdmobBanner = false;
  bool initAdmobInterstitial = false;
  std::unique_ptr<AdMob> adMob;

  void onCreate() override;
  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  void ShowSequence(int sequenceId);
  // Shows a rewarded video (sequence 3) and runs `reward` once if the network that showed it
  // reports the video watched to the end. A skip, a failure, an interstitial or nothing shown pays
  // nothing, and a later request cancels the reward of an earlier one. `reward` is dropped with
  // `requester`.
  void ShowRewardedVideo(engine::Component& requester, std::function<void()> reward);
  bool showAdNetwork(AdNetwork currNetwork);
  void ShowFailover(AdNetwork current, AdNetwork failOver);
  void ShowDefaultFailover(AdNetwork current);
  void initAdNetwork(AdNetwork adNetwork);
  void ShowBanner();
  void HideBanner();

  bool ShowAdmobInterstitial();
  bool ShowChartboostInterstitial();
  bool ShowEngineAds();
  bool ShowFbInterstitial();
  bool ShowAdmobRewardedVideo();
  bool ShowEngineRewardedVideo(const std::string& zone);
  bool ShowChartboostRewardedVideo();
  bool ShowFbRewardedVideo();

  void initialize();
  void initializeAdmobBanner();
  void initializeAdmobInterstitial();
  void initializeChartboost();
  void cacheChartboost();
  void initializeEngineAds();
  void LoadFbInterstitial();
  void LoadFbRewardedVideo();
  void RequestRewardBasedVideo();

  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void didCompleteRewardedVideo(const std::string& location, int reward);
  void AdCallbackhandler(adsdk::ViewOutcome result);
  void RewardedAdReward();

 private:
  // The engine's ad networks; when it runs none, a set that is never stepped, so nothing loads.
  adsdk::AdNetworks& networks();
  AdMob& admob();
  // Initialises the Chartboost client unless it already is; true when it did.
  bool startChartboost();
  bool showChartboost(adsdk::AdKind kind);
  // A handler for clients that outlive this component: it does nothing once the service is gone.
  template <class... A>
  std::function<void(A...)> bound(void (AdManager::*handler)(A...)) {
    return [self = engine::Ref<AdManager>(this), handler](A... args) {
      if (self) (self.get()->*handler)(args...);
    };
  }

  // The video `network` showed was watched to the end: the pending reward, if it is that network's.
  void rewardFrom(AdNetwork network);
  // The video `network` showed ended without being watched to the end.
  void forgetReward(AdNetwork network);

  static AdSettings defaults_;
  adsdk::AdNetworks* networks_ = nullptr;
  // The network that showed the last request's ad; EMPTY when it showed none.
  AdNetwork shown_ = AdNetwork::EMPTY;
  struct PendingReward {
    engine::Ref<engine::Component> requester;
    AdNetwork network = AdNetwork::EMPTY;
    std::function<void()> reward;
  };
  PendingReward pending_;
};

}  // namespace game
