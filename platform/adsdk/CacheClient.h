// The network that caches ads by location: initialised with an application identifier and
// signature, asked to cache an interstitial or a rewarded video at a location, then to show it.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "platform/adsdk/AdTypes.h"
#include "platform/engine/Ref.h"

namespace adsdk {

class AdNetworks;

struct CacheEvents {
  // The viewer finished a rewarded video: its location and the reward.
  std::function<void(const std::string& location, int reward)> completedRewardedVideo;
};

class CacheClient : public engine::Trackable {
 public:
  static constexpr const char* kDefaultLocation = "Default";
  static constexpr int kReward = 1;

  explicit CacheClient(AdNetworks& networks) : networks_(networks) {}
  CacheClient(const CacheClient&) = delete;
  CacheClient& operator=(const CacheClient&) = delete;

  CacheEvents events;

  bool isInitialized() const { return initialized_; }
  void initialize(std::string appId, std::string signature);
  const std::string& appId() const { return appId_; }
  const std::string& signature() const { return signature_; }

  // Interstitials and rewarded videos only.
  void cache(AdKind kind, const std::string& location);
  bool has(AdKind kind, const std::string& location) const { return cached_.count({kind, location}) > 0; }
  // Shows the cached ad and uses it up; nothing when none is cached.
  void show(AdKind kind, const std::string& location);

 private:
  AdNetworks& networks_;
  bool initialized_ = false;
  std::string appId_, signature_;
  std::set<std::pair<AdKind, std::string>> cached_;
};

}  // namespace adsdk
