// Self-loading placements and their show results.
#include "platform/adsdk/PlacementClient.h"

#include "platform/adsdk/AdNetworks.h"

namespace adsdk {

// Keeps two placements stocked with ads, the unnamed one and the network's rewarded one. A fetch
// queues an answer that either marks the placement ready or fetches again, and a show uses up that
// mark, opens the overlay and fetches anew when the ad closes. initialize has to come first, as a
// show of a placement that is not ready starts no fetch.
bool PlacementClient::isSupported() const { return networks_.behaviour().placementsSupported; }

void PlacementClient::initialize(std::string gameId) {
  initialized_ = true;
  gameId_ = std::move(gameId);
  fetch({});
  fetch(networks_.behaviour().rewardedPlacement);
}

std::optional<AdKind> PlacementClient::kindOf(const std::string& placement) const {
  if (placement.empty()) return AdKind::Interstitial;
  if (placement == networks_.behaviour().rewardedPlacement) return AdKind::Rewarded;
  return std::nullopt;
}

void PlacementClient::fetch(const std::string& placement) {
  auto kind = kindOf(placement);
  if (!kind) return;  // the network has no such placement
  LoadOutcome outcome = networks_.behaviour().nextLoad(Network::EngineAds, *kind);
  int frames = networks_.behaviour().of(Network::EngineAds, *kind).frames;
  // The outcome is drawn before the wait and acted on after it. An unfilled load calls fetch
  // again, which draws a new outcome, so tries go on without a limit.
  networks_.queue().post(*this, frames, [this, placement, fill = outcome.fill] {
    if (fill)
      ready_.insert(placement);
    else
      fetch(placement);
  });
}

void PlacementClient::show(const std::string& placement, std::function<void(ViewOutcome)> onResult) {
  // Results are posted to the queue rather than handed over here, the immediate failure included.
  auto report = [this, onResult](ViewOutcome result) {
    networks_.queue().post(*this, 0, [onResult, result] {
      if (onResult) onResult(result);
    });
  };
  auto kind = kindOf(placement);
  // The erase both tests and uses up the ready mark, so a second show before the next fill fails.
  if (!kind || ready_.erase(placement) == 0) {
    report(ViewOutcome::Failed);
    return;
  }
  networks_.overlay().open(*this, Network::EngineAds, *kind, networks_.behaviour().showSeconds,
                           [this, placement, kind, report] {
                             report(networks_.behaviour().of(Network::EngineAds, *kind).outcome);
                             fetch(placement);
                           });
}

}  // namespace adsdk
