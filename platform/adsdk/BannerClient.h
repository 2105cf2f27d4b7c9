// A banner of the ad-unit network: loaded on request and on screen once loaded, unless hidden.
#pragma once

#include <functional>
#include <string>

#include "platform/adsdk/AdTypes.h"
#include "platform/engine/Ref.h"

namespace adsdk {

class AdNetworks;

struct BannerEvents {
  std::function<void()> loaded;
  std::function<void(const LoadError&)> failedToLoad;
  std::function<void()> opened;  // the player tapped it
  std::function<void()> leftApplication;
  std::function<void()> closed;  // the player came back
};

class BannerClient : public engine::Trackable {
 public:
  BannerClient(AdNetworks& networks, std::string unitId, BannerFormat format, BannerAnchor anchor);
  ~BannerClient() override;
  BannerClient(const BannerClient&) = delete;
  BannerClient& operator=(const BannerClient&) = delete;

  BannerEvents events;

  void load(const LoadRequest& request = {});
  void show() { hidden_ = false; }
  void hide() { hidden_ = true; }
  // What the presenter draws: a loaded banner that is not hidden.
  bool visible() const { return loaded_ && !hidden_; }

  const std::string& unitId() const { return unitId_; }
  BannerFormat format() const { return format_; }
  BannerAnchor anchor() const { return anchor_; }
  const LoadRequest& lastRequest() const { return lastRequest_; }

 private:
  AdNetworks& networks_;
  std::string unitId_;
  BannerFormat format_;
  BannerAnchor anchor_;
  LoadRequest lastRequest_;
  bool loaded_ = false;
  bool hidden_ = false;
};

}  // namespace adsdk
