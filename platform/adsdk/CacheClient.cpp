// Caching by location and showing what is cached.
#include "platform/adsdk/CacheClient.h"

#include "platform/adsdk/AdNetworks.h"

namespace adsdk {

void CacheClient::initialize(std::string appId, std::string signature) {
  initialized_ = true;
  appId_ = std::move(appId);
  signature_ = std::move(signature);
}

void CacheClient::cache(AdKind kind, const std::string& location) {
  LoadOutcome outcome = networks_.behaviour().nextLoad(Network::Chartboost, kind);
  int frames = networks_.behaviour().of(Network::Chartboost, kind).frames;
  // A failed cache leaves nothing behind; the next show attempt finds nothing and asks again.
  if (outcome.fill)
    networks_.queue().post(*this, frames, [this, kind, location] { cached_.insert({kind, location}); });
}

void CacheClient::show(AdKind kind, const std::string& location) {
  if (cached_.erase({kind, location}) == 0) return;
  networks_.overlay().open(
      *this, Network::Chartboost, kind, networks_.behaviour().showSeconds, [this, kind, location] {
        if (kind == AdKind::Rewarded &&
            networks_.behaviour().of(Network::Chartboost, kind).outcome == ViewOutcome::Finished)
          networks_.queue().postEvent(*this, 0, events, &CacheEvents::completedRewardedVideo, location,
                                      kReward);
      });
}

}  // namespace adsdk
