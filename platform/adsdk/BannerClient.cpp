// Loading a banner; a banner the behaviour makes clickable is tapped as soon as it is up.
#include "platform/adsdk/BannerClient.h"

#include "platform/adsdk/AdNetworks.h"

namespace adsdk {

using E = BannerEvents;

// Keeps the banner registered with the networks for its whole life and turns a load into queued
// events. The outcome is drawn at once, but loaded_ and the handlers see it only on delivery. The
// networks must outlive the banner, whose destructor calls them.
BannerClient::BannerClient(AdNetworks& networks, std::string unitId, BannerFormat format, BannerAnchor anchor)
    : networks_(networks), unitId_(std::move(unitId)), format_(format), anchor_(anchor) {
  networks_.addBanner(*this);
}

BannerClient::~BannerClient() { networks_.removeBanner(*this); }

void BannerClient::load(const LoadRequest& request) {
  lastRequest_ = request;
  LoadOutcome outcome = networks_.behaviour().nextLoad(Network::Admob, AdKind::Banner);
  const KindBehaviour& kind = networks_.behaviour().of(Network::Admob, AdKind::Banner);
  AdEventQueue& queue = networks_.queue();
  if (!outcome.fill) {
    queue.postEvent(*this, kind.frames, events, &E::failedToLoad, LoadError{outcome.message});
    // A failure leaves loaded_ alone, so a banner loaded earlier stays visible.
    return;
  }
  // Posted ahead of the loaded event, so the flag is set when that handler runs.
  queue.post(*this, kind.frames, [this] { loaded_ = true; });
  queue.postEvent(*this, kind.frames, events, &E::loaded);
  if (kind.click) {
    queue.postEvent(*this, kind.frames, events, &E::opened);
    queue.postEvent(*this, kind.frames, events, &E::leftApplication);
    queue.postEvent(*this, kind.frames, events, &E::closed);
  }
}

}  // namespace adsdk
