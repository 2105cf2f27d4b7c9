// The ad service's configured values: its sequences, banner settings and the networks'
// identifiers. A scene may set each of them on the AdManager; content/ads.json gives the defaults.
#pragma once

#include <string>
#include <vector>

#include "game/ads/AdSequence.h"
#include "game/ads/BannerSize.h"
#include "platform/adsdk/AdTypes.h"

namespace game {

struct AdSettings {
  std::vector<AdSequence> adSequences;
  bool admobBanner = false;
  BannerSize admobBannerSize = BannerSize::SmartBanner;
  adsdk::BannerAnchor admobBannerPosition = adsdk::BannerAnchor::Top;
  // Opaque texts issued by each network, handed to its client unchanged.
  std::string aSAdmobAppID, aSAdmobBannerID, aSAdmobInterstitialID, aSAdmobRewardedID;
  std::string aSChartboostID, aSChartboostSignature;
  std::string aSEngineAdsID;
  std::string FbBannerID, FbInterstitialID, FbNativeID, FbNativeBannerID, FbRewardedID;
  bool isRewardedUsed = false;  // whether the Facebook rewarded video is used at all
};

}  // namespace game
