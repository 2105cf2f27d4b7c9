// The network that serves ads by placement: initialised with a game identifier, it keeps its
// placements loaded by itself; the game asks whether one is ready and shows it.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/adsdk/AdTypes.h"
#include "platform/engine/Ref.h"

namespace adsdk {

class AdNetworks;

class PlacementClient : public engine::Trackable {
 public:
  explicit PlacementClient(AdNetworks& networks) : networks_(networks) {}
  PlacementClient(const PlacementClient&) = delete;
  PlacementClient& operator=(const PlacementClient&) = delete;

  bool isSupported() const;
  bool isInitialized() const { return initialized_; }
  // Starts loading the default (interstitial) placement and the rewarded one.
  void initialize(std::string gameId);
  const std::string& gameId() const { return gameId_; }

  // An empty name is the default placement.
  bool isReady(const std::string& placement = {}) const { return ready_.count(placement) > 0; }
  // Shows a ready placement and loads it again once it closes; `onResult` hears how the viewer left
  // it (Failed, without showing anything, when the placement was not ready).
  void show(const std::string& placement = {}, std::function<void(ViewOutcome)> onResult = {});

 private:
  std::optional<AdKind> kindOf(const std::string& placement) const;
  // Loads a placement; a failed load is tried again, as the network does on its own.
  void fetch(const std::string& placement);
  AdNetworks& networks_;
  bool initialized_ = false;
  std::string gameId_;
  std::set<std::string> ready_;
};

}  // namespace adsdk
