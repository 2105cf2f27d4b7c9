// A full-screen ad of one network, interstitial or rewarded: loaded on request, shown over the game,
// and heard from through its event slots.
#pragma once

#include <functional>
#include <string>

#include "platform/adsdk/AdTypes.h"
#include "platform/engine/Ref.h"

namespace adsdk {

class AdNetworks;

// Each network raises the events it knows; a slot left empty is not called.
struct FullScreenAdEvents {
  std::function<void()> loaded;
  std::function<void(const LoadError&)> failedToLoad;
  std::function<void()> opened;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void()> leftApplication;  // a click took the player out of the game
  std::function<void()> rewarded;         // the viewer finished a rewarded ad
  std::function<void()> validated;        // the network's server confirmed the reward
  std::function<void()> notValidated;
  std::function<void()> closed;
  std::function<void()> activityDestroyed;  // the screen went away while the ad was up
};

class FullScreenAdClient : public engine::Trackable {
 public:
  FullScreenAdClient(AdNetworks& networks, Network network, AdKind kind, std::string unitId = {});
  FullScreenAdClient(const FullScreenAdClient&) = delete;
  FullScreenAdClient& operator=(const FullScreenAdClient&) = delete;

  FullScreenAdEvents events;

  void load(const LoadRequest& request = {});
  // Loads for another ad unit (a client shared by the whole application).
  void load(const LoadRequest& request, std::string unitId);
  bool isLoaded() const { return loaded_; }
  // Puts the loaded ad on screen; false when none is loaded.
  bool show();

  const std::string& unitId() const { return unitId_; }
  const LoadRequest& lastRequest() const { return lastRequest_; }
  Network network() const { return network_; }
  AdKind kind() const { return kind_; }

 private:
  void closedByViewer();
  AdNetworks& networks_;
  Network network_;
  AdKind kind_;
  std::string unitId_;
  LoadRequest lastRequest_;
  bool loaded_ = false;
};

}  // namespace adsdk
