// Opening and closing the modal ad layer.
#include "platform/adsdk/AdOverlay.h"

#include <string>

namespace adsdk {

namespace {
// Keeps the ads on show in a list whose last entry is the top, and takes an ad out before running
// its callback. Closing by the player and closing by time both end in close, which logs and calls
// onClose if the owner still lives; destroyActivity calls the other callback instead.
std::string describe(Network network, AdKind kind) {
  return std::string(networkName(network)) + " " + std::string(kindName(kind));
}
}  // namespace

void AdOverlay::open(const engine::Trackable& owner, Network network, AdKind kind, float seconds,
                     std::function<void()> onClose, std::function<void()> onActivityDestroyed) {
  shown_.push_back(ShownAd{network, kind, time_.unscaledTime + seconds, owner.lifeToken(), std::move(onClose),
                           std::move(onActivityDestroyed)});
  log_.info("Ad on screen: " + describe(network, kind));
}

void AdOverlay::close(ShownAd ad) {
  log_.info("Ad closed: " + describe(ad.network, ad.kind));
  if (!ad.owner.expired() && ad.onClose) ad.onClose();
}

void AdOverlay::closeTop() {
  if (shown_.empty()) return;
  ShownAd ad = std::move(shown_.back());
  shown_.pop_back();
  close(std::move(ad));
}

void AdOverlay::closeDue() {
  std::vector<ShownAd> due, staying;
  for (ShownAd& ad : shown_)
    (ad.closesAt <= time_.unscaledTime + 1e-9 ? due : staying).push_back(std::move(ad));
  shown_ = std::move(staying);
  // The list is settled by now, so a callback may open another ad without disturbing this loop.
  for (ShownAd& ad : due) close(std::move(ad));
}

void AdOverlay::destroyActivity() {
  std::vector<ShownAd> gone;
  gone.swap(shown_);
  for (ShownAd& ad : gone)
    if (!ad.owner.expired() && ad.onActivityDestroyed) ad.onActivityDestroyed();
}

}  // namespace adsdk
