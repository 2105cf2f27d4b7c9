// AdMob banner and interstitial: requests, the show rule, and the handlers' log lines.
#include "game/ads/AdMob.h"

namespace game {

// Wraps one AdMob banner and one interstitial, logging what their clients report. A request builds
// a new client, sets its handlers and then loads it, so that no result comes before its handler.
// The interstitial renews itself: closing it or failing to load leads back to RequestInterstitial
// through ReinitializeIterstitial, until the failure limit stops it. ShowInterstitial reports
// through its result whether an ad was started, which the ad manager uses to choose its fall-back.
void AdMob::RequestBanner(const std::string& adID, adsdk::BannerFormat adSize,
                          adsdk::BannerAnchor adPosition) {
  bannerView = std::make_unique<adsdk::BannerClient>(networks_, adID, adSize, adPosition);
  adsdk::BannerEvents& e = bannerView->events;
  e.loaded = [this] { HandleAdLoaded(); };
  e.failedToLoad = [this](const adsdk::LoadError& error) { HandleFailedToReceiveAd(error); };
  e.opened = [this] { HandleAdOpened(); };
  // The client has one closed event, which drives both the closing and the closed handler, in that
  // order.
  e.closed = [this] {
    HandleAdClosing();
    HandleAdClosed();
  };
  e.leftApplication = [this] { HandleAdLeftApplication(); };
  bannerView->load(createAdRequest());
}

void AdMob::RequestInterstitial(const std::string& adID) {
  // Kept for ReinitializeIterstitial, which passes this same string back in as adID.
  interstitialID = adID;
  interstitial = std::make_unique<adsdk::FullScreenAdClient>(networks_, adsdk::Network::Admob,
                                                             adsdk::AdKind::Interstitial, interstitialID);
  adsdk::FullScreenAdEvents& e = interstitial->events;
  e.loaded = [this] { HandleInterstitialLoaded(); };
  e.failedToLoad = [this](const adsdk::LoadError& error) { HandleInterstitialFailedToLoad(error); };
  e.opened = [this] { HandleInterstitialOpened(); };
  e.closed = [this] {
    HandleInterstitialClosing();
    HandleInterstitialClosed();
  };
  e.leftApplication = [this] { HandleInterstitialLeftApplication(); };
  interstitial->load(createAdRequest());
  interstitialShowed = false;
}

bool AdMob::ShowInterstitial() {
  // Blocks a second show of the same ad, and everything after the retry limit. The log line is the
  // same in both cases.
  if (interstitialShowed || interstitialStopped) {
    log_.info("Interstitial already showed");
    return false;
  }
  if (interstitial && interstitial->isLoaded()) {
    interstitial->show();
    interstitialShowed = true;
    return true;
  }
  log_.info("Interstitial is not ready yet.");
  return false;
}

adsdk::LoadRequest AdMob::createAdRequest() const { return adsdk::LoadRequest{{{"color_bg", "9B30FF"}}}; }

void AdMob::ReinitializeIterstitial() {
  // The old client is released before its replacement is built.
  interstitial.reset();
  RequestInterstitial(interstitialID);
  interstitialShowed = false;
}

void AdMob::HandleAdLoaded() { log_.info("HandleAdLoaded event received."); }
// A failed banner is logged and not requested again, unlike the interstitial.
void AdMob::HandleFailedToReceiveAd(const adsdk::LoadError& error) {
  log_.info("HandleFailedToReceiveAd event received with message: " + error.message);
}
void AdMob::HandleAdOpened() { log_.info("HandleAdOpened event received"); }
void AdMob::HandleAdClosing() { log_.info("HandleAdClosing event received"); }
void AdMob::HandleAdClosed() { log_.info("HandleAdClosed event received"); }
void AdMob::HandleAdLeftApplication() { log_.info("HandleAdLeftApplication event received"); }

void AdMob::HandleInterstitialLoaded() { log_.info("HandleInterstitialLoaded event received."); }

void AdMob::HandleInterstitialFailedToLoad(const adsdk::LoadError& error) {
  log_.info("HandleInterstitialFailedToLoad event received with message: " + error.message);
  log_.info(error.text());
  // The value before the increment is compared: failures 1 to 20 see 0 to 19 and retry at once,
  // the 21st sees 20 and stops. Successful loads in between do not lower the count.
  int failedBefore = interstitialFailedCounter++;
  if (failedBefore < kMaxInterstitialRetries)
    ReinitializeIterstitial();
  else
    interstitialStopped = true;
}

void AdMob::HandleInterstitialOpened() { log_.info("HandleInterstitialOpened event received"); }
void AdMob::HandleInterstitialClosing() { log_.info("HandleInterstitialClosing event received"); }
void AdMob::HandleInterstitialClosed() {
  log_.info("HandleInterstitialClosed event received");
  // Requests the next interstitial as soon as this one closes, so it can load before the next
  // show.
  ReinitializeIterstitial();
}
void AdMob::HandleInterstitialLeftApplication() {
  log_.info("HandleInterstitialLeftApplication event received");
}

}  // namespace game
