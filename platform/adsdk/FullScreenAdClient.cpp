// Loading and showing one full-screen ad through the stand-in networks' queue and overlay.
#include "platform/adsdk/FullScreenAdClient.h"

#include "platform/adsdk/AdNetworks.h"

namespace adsdk {

using E = FullScreenAdEvents;

// Takes a full-screen ad from load through show to close, calling its handlers from the event
// queue rather than inside these methods. A delivered fill sets loaded_, show uses it up and gives
// the overlay its callbacks, and closedByViewer posts the final events.
FullScreenAdClient::FullScreenAdClient(AdNetworks& networks, Network network, AdKind kind, std::string unitId)
    : networks_(networks), network_(network), kind_(kind), unitId_(std::move(unitId)) {}

void FullScreenAdClient::load(const LoadRequest& request) {
  lastRequest_ = request;
  LoadOutcome outcome = networks_.behaviour().nextLoad(network_, kind_);
  int frames = networks_.behaviour().of(network_, kind_).frames;
  AdEventQueue& queue = networks_.queue();
  if (outcome.fill) {
    queue.post(*this, frames, [this] { loaded_ = true; });
    queue.postEvent(*this, frames, events, &E::loaded);
  } else {
    // loaded_ is not cleared here, so an ad loaded earlier can still be shown.
    queue.postEvent(*this, frames, events, &E::failedToLoad, LoadError{outcome.message});
  }
}

void FullScreenAdClient::load(const LoadRequest& request, std::string unitId) {
  unitId_ = std::move(unitId);
  load(request);
}

bool FullScreenAdClient::show() {
  if (!loaded_) return false;
  // One fill serves one show: a second call returns false until another load has been delivered.
  loaded_ = false;
  AdEventQueue& queue = networks_.queue();
  networks_.overlay().open(
      *this, network_, kind_, networks_.behaviour().showSeconds, [this] { closedByViewer(); },
      [this] { networks_.queue().postEvent(*this, 0, events, &E::activityDestroyed); });
  queue.postEvent(*this, 0, events, &E::opened);
  queue.postEvent(*this, 0, events, &E::impression);
  if (networks_.behaviour().of(network_, kind_).click) {
    queue.postEvent(*this, 0, events, &E::clicked);
    queue.postEvent(*this, 0, events, &E::leftApplication);
  }
  return true;
}

void FullScreenAdClient::closedByViewer() {
  AdEventQueue& queue = networks_.queue();
  if (kind_ == AdKind::Rewarded) {
    // The outcome is read when the ad closes, so a behaviour set while it is up still counts.
    // Skipped and Failed both end as notValidated.
    if (networks_.behaviour().of(network_, kind_).outcome == ViewOutcome::Finished) {
      queue.postEvent(*this, 0, events, &E::rewarded);
      queue.postEvent(*this, 0, events, &E::validated);
    } else {
      queue.postEvent(*this, 0, events, &E::notValidated);
    }
  }
  // Posted last, so a rewarded ad's verdict reaches its handlers before closed does.
  queue.postEvent(*this, 0, events, &E::closed);
}

}  // namespace adsdk
