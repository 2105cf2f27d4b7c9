// The ad service: creation and the single instance, initialisation of the networks, the sequence
// rotation with its fall-back, and each network's show and load steps with their log lines.
#include "game/ads/AdManager.h"

#include <optional>

#include "platform/engine/Engine.h"

namespace game {

using adsdk::AdKind;
using adsdk::FullScreenAdClient;

// Runs the game's ads from one component that outlives scene changes. A request names a sequence:
// ShowSequence takes the entry at the rotation's count, showAdNetwork turns it into a show call,
// and a false result passes the request to the fall-back. A rewarded request also leaves a pending
// reward, which the network's later report pays or cancels. initialize has to run before the AdMob
// banner, AdMob interstitial or Chartboost start, because it copies their identifiers out of the
// settings.
engine::Ref<AdManager> AdManager::_instance;
AdSettings AdManager::defaults_;

namespace {

constexpr float kFirstFbLoadDelay = 2.0f;
constexpr float kFbReloadDelay = 5.0f;

// Converts by number, so the two enumerations must keep the same order up to SmartBanner. A value
// below 0 or beyond SmartBanner gives nullopt, and the caller then requests no banner.
std::optional<adsdk::BannerFormat> bannerFormat(BannerSize size) {
  int n = static_cast<int>(size);
  if (n < 0 || n > static_cast<int>(adsdk::BannerFormat::SmartBanner)) return std::nullopt;
  return static_cast<adsdk::BannerFormat>(n);
}

// The log lines of one kind of Facebook ad.
struct FbAdLines {
  const char* loaded;
  // The error's message is appended directly, hence the trailing colon and space.
  const char* failed;
  const char* impression;
  const char* clicked;
  const char* closed;
  const char* destroyed;
  const char* resume;
};

// The initialisers are matched by position, so their order must follow the fields of FbAdLines.
constexpr FbAdLines kFbInterstitialLines{
    "Interstitial ad loaded.",
    "Interstitial ad failed to load with error: ",
    "Interstitial ad logged impression.",
    "Interstitial ad clicked.",
    "Interstitial ad did close.",
    "Interstitial activity destroyed without being closed first.",
    "Game should resume.",
};

constexpr FbAdLines kFbRewardedLines{
    "RewardedVideo ad loaded.",
    "RewardedVideo ad failed to load with error: ",
    "RewardedVideo ad logged impression.",
    "RewardedVideo ad clicked.",
    "Rewarded video ad did close.",
    "Rewarded video activity destroyed without being closed first.",
    "Game should resume. User should not get a reward.",
};

}  // namespace

// The field strings are also the keys accepted in the AdManager section of ads.json, so renaming
// one here means changing the content as well.
void AdManager::describe(engine::Describe<AdManager>& d) {
  d.field("adSequences", &AdManager::adSequences)
      .field("admobBanner", &AdManager::admobBanner)
      .field("admobBannerSize", &AdManager::admobBannerSize)
      .field("admobBannerPosition", &AdManager::admobBannerPosition)
      .field("aSAdmobAppID", &AdManager::aSAdmobAppID)
      .field("aSAdmobBannerID", &AdManager::aSAdmobBannerID)
      .field("aSAdmobInterstitialID", &AdManager::aSAdmobInterstitialID)
      .field("aSAdmobRewardedID", &AdManager::aSAdmobRewardedID)
      .field("aSChartboostID", &AdManager::aSChartboostID)
      .field("aSChartboostSignature", &AdManager::aSChartboostSignature)
      .field("aSEngineAdsID", &AdManager::aSEngineAdsID)
      .field("FbBannerID", &AdManager::FbBannerID)
      .field("FbInterstitialID", &AdManager::FbInterstitialID)
      .field("FbNativeID", &AdManager::FbNativeID)
      .field("FbNativeBannerID", &AdManager::FbNativeBannerID)
      .field("FbRewardedID", &AdManager::FbRewardedID)
      .field("isRewardedUsed", &AdManager::isRewardedUsed)
      .op("ShowSequence", &AdManager::ShowSequence)
      .op("ShowBanner", &AdManager::ShowBanner)
      .op("HideBanner", &AdManager::HideBanner)
      .op("initialize", &AdManager::initialize)
      .op("initializeAdmobBanner", &AdManager::initializeAdmobBanner)
      .op("initializeAdmobInterstitial", &AdManager::initializeAdmobInterstitial)
      .op("initializeChartboost", &AdManager::initializeChartboost)
      .op("cacheChartboost", &AdManager::cacheChartboost)
      .op("initializeEngineAds", &AdManager::initializeEngineAds)
      .op("LoadFbInterstitial", &AdManager::LoadFbInterstitial)
      .op("LoadFbRewardedVideo", &AdManager::LoadFbRewardedVideo)
      .op("RequestRewardBasedVideo", &AdManager::RequestRewardBasedVideo);
}

void AdManager::resetStatics() {
  _instance = nullptr;
  defaults_ = AdSettings{};
}

// Finds the service even before its onCreate has run. In that case initialize is left to onStart;
// later calls run it here, where it has an effect once.
AdManager* AdManager::Instance(engine::Engine& engine) {
  if (!_instance) {
    AdManager* found = engine.findFirst<AdManager>();
    if (!found) return nullptr;
    _instance = found;
    found->object().dontDestroyOnLoad();
    return found;
  }
  _instance->initialize();
  return _instance.get();
}

// The choice is made once and kept: after the dormant set has been picked, a service added to the
// engine later is not looked up. AdMob and the Facebook clients are built on this reference, so it
// must stay the same for the component's life.
adsdk::AdNetworks& AdManager::networks() {
  if (!networks_) {
    networks_ = engine().service<adsdk::AdNetworks>();
    if (!networks_) {
      engine().log().info("AdManager: no ad networks are running; no ad will load");
      dormant_ = std::make_unique<adsdk::AdNetworks>(engine(), adsdk::AdBehaviour{});
      networks_ = dormant_.get();
    }
  }
  return *networks_;
}

AdMob& AdManager::admob() {
  if (!adMob) adMob = std::make_unique<AdMob>(engine().log(), networks());
  return *adMob;
}

// ---- life of the service ---------------------------------------------------------------------

void AdManager::onCreate() {
  admob();
  // If Instance found this component before its creation, _instance is already this one and
  // neither branch runs; onStart then does the initialisation.
  if (!_instance) {
    _instance = this;
    initialize();
    object().dontDestroyOnLoad();
  } else if (_instance.get() != this) {
    engine().destroy(object());  // a later scene's copy: the first service carries on
  }
}

void AdManager::onStart() {
  _instance = this;
  initialize();
  object().dontDestroyOnLoad();
  invoke(&AdManager::LoadFbInterstitial, kFirstFbLoadDelay);
  invoke(&AdManager::LoadFbRewardedVideo, kFirstFbLoadDelay);
  networks().initializeAdUnits(aSAdmobAppID);
  // Must be set before the request below, which does nothing while the pointer is null.
  rewardBasedVideo = &networks().adUnitRewardedVideo();
  RequestRewardBasedVideo();
  rewardBasedVideo->events.rewarded = bound(&AdManager::HandleRewardBasedVideoRewarded);
  rewardBasedVideo->events.closed = bound(&AdManager::HandleRewardBasedVideoClosed);
}

void AdManager::onEnable() {
  networks().cache().events.completedRewardedVideo = bound(&AdManager::didCompleteRewardedVideo);
}

// While the component is disabled, a completed Chartboost video is not reported here and so pays
// no reward.
void AdManager::onDisable() { networks().cache().events.completedRewardedVideo = nullptr; }

// The callbacks of both ads hold references to this component's flags and ad pointers, so the
// clients must not outlive it.
void AdManager::onDestroy() {
  interstitialAd.reset();
  rewardedVideoAd.reset();
}

void AdManager::initialize() {
  engine().log().info("initialize called...");
  if (initialized) return;
  // The working copies are taken once; changing the settings after the first call no longer
  // affects them. They must be filled before the banner request below, which reads admobBannerID.
  admobBannerID = aSAdmobBannerID;
  admobInterstitialID = aSAdmobInterstitialID;
  chartboostID = aSChartboostID;
  chartboostSignature = aSChartboostSignature;
  engineAdsID = aSEngineAdsID;
  if (admobBanner) initializeAdmobBanner();
  initialized = true;
}

// ---- sequences -------------------------------------------------------------------------------

void AdManager::ShowSequence(int sequenceId) {
  // Cleared ahead of the range check, so a request with an unknown id also cancels the reward of
  // an earlier one.
  shown_ = AdNetwork::EMPTY;
  pending_ = {};
  if (sequenceId < 0 || sequenceId >= static_cast<int>(adSequences.size())) return;
  // Remembered for ShowDefaultFailover, and set even when the sequence turns out to list no
  // networks.
  currentSeqNum = sequenceId;
  AdSequence& s = adSequences[static_cast<std::size_t>(sequenceId)];
  const int length = static_cast<int>(s.adSequence.size());
  if (length == 0) {
    engine().log().info("Ad sequence " + std::to_string(sequenceId) + " lists no networks");
    return;
  }
  if (s.Count() < 0 || s.Count() >= length) s.Count(0);  // the list was changed under the rotation
  AdNetwork network = s.adSequence[static_cast<std::size_t>(s.Count())];
  // This return comes before the count moves on, so a skipped request does not use up the list
  // entry.
  if (s.skipFirst && s.IsFirst()) return;
  // The rotation advances before the show is tried, so a network that has nothing ready is not
  // tried first again next time. With three networks and a count of 2, entry 2 is used and the
  // count wraps to 0; the log line shows this new count.
  s.Count((s.Count() + 1) % length);
  engine().log().info(std::to_string(s.Count()));
  engine().log().info(adNetworkName(network));
  if (showAdNetwork(network)) {
    shown_ = network;
    return;
  }
  // A fall-back equal to the network that just failed is not tried twice. An EMPTY fall-back
  // counts as shown and leaves shown_ at EMPTY.
  if (s.failOver != network && showAdNetwork(s.failOver)) shown_ = s.failOver;
}

namespace {

// A new rewarded network has to be listed here too, or ShowRewardedVideo will show its video
// without recording the reward.
bool isRewardedVideo(AdNetwork network) {
  switch (network) {
    case AdNetwork::ADMOBREWARDEDVIDEO:
    case AdNetwork::ENGINEADSREWARDEDVIDEO:
    case AdNetwork::CHARTBOOSTREWARDEDVIDEO:
    case AdNetwork::FACEBOOKREWARDEDVIDEO:
      return true;
    default:
      return false;
  }
}

}  // namespace

void AdManager::ShowRewardedVideo(engine::Component& requester, std::function<void()> reward) {
  ShowSequence(3);
  // Recorded after ShowSequence, which clears pending_ and sets shown_. If the fall-back was an
  // interstitial, shown_ names that and the reward is dropped.
  if (isRewardedVideo(shown_)) pending_ = {engine::Ref<engine::Component>(&requester), shown_, std::move(reward)};
}

void AdManager::rewardFrom(AdNetwork network) {
  if (pending_.network != network) return;
  // Emptied before the callback runs, so a second report cannot pay again and a new request made
  // inside the callback keeps its own pending reward.
  PendingReward due = std::exchange(pending_, {});
  if (due.requester && due.reward) due.reward();
}

// The network is compared so that a late report about an earlier video leaves a reward awaited
// from another network alone.
void AdManager::forgetReward(AdNetwork network) {
  if (pending_.network == network) pending_ = {};
}

// True means the request is settled, false that nothing was ready and the caller may try another
// network. EMPTY and numbers without a case also give true, so they do not lead to the fall-back.
bool AdManager::showAdNetwork(AdNetwork currNetwork) {
  switch (currNetwork) {
    case AdNetwork::ADMOBINTERSTITIAL:
      return ShowAdmobInterstitial();
    case AdNetwork::CHARTBOOST:
      return ShowChartboostInterstitial();
    case AdNetwork::ENGINEADS:
      return ShowEngineAds();
    case AdNetwork::FACEBOOKINTERSTITIAL:
      return ShowFbInterstitial();
    case AdNetwork::ADMOBREWARDEDVIDEO:
      return ShowAdmobRewardedVideo();
    case AdNetwork::ENGINEADSREWARDEDVIDEO:
      return ShowEngineRewardedVideo(kRewardedPlacement);
    case AdNetwork::CHARTBOOSTREWARDEDVIDEO:
      return ShowChartboostRewardedVideo();
    case AdNetwork::FACEBOOKREWARDEDVIDEO:
      return ShowFbRewardedVideo();
    default:
      return true;  // no network: nothing to show
  }
}

// The result is dropped and shown_ stays as it was, so a video shown this way does not become the
// source of a pending reward.
void AdManager::ShowFailover(AdNetwork current, AdNetwork failOver) {
  if (failOver != current) showAdNetwork(failOver);
}

void AdManager::ShowDefaultFailover(AdNetwork current) {
  // currentSeqNum starts at 0, which is out of range while no sequences are configured.
  if (currentSeqNum < 0 || currentSeqNum >= static_cast<int>(adSequences.size())) return;
  ShowFailover(current, adSequences[static_cast<std::size_t>(currentSeqNum)].failOver);
}

void AdManager::initAdNetwork(AdNetwork adNetwork) {
  switch (adNetwork) {
    case AdNetwork::ADMOBINTERSTITIAL:
      initializeAdmobInterstitial();
      break;
    case AdNetwork::CHARTBOOST:
    case AdNetwork::CHARTBOOSTREWARDEDVIDEO:
      initializeChartboost();
      cacheChartboost();
      break;
    case AdNetwork::ENGINEADS:
    case AdNetwork::ENGINEADSREWARDEDVIDEO:
      initializeEngineAds();
      break;
    case AdNetwork::FACEBOOKINTERSTITIAL:
      LoadFbInterstitial();
      break;
    case AdNetwork::ADMOBREWARDEDVIDEO:
      RequestRewardBasedVideo();
      break;
    case AdNetwork::FACEBOOKREWARDEDVIDEO:
      LoadFbRewardedVideo();
      break;
    default:
      break;
  }
}

// ---- AdMob -----------------------------------------------------------------------------------

void AdManager::initializeAdmobBanner() {
  if (initAdmobBanner) return;
  if (auto format = bannerFormat(admobBannerSize))
    admob().RequestBanner(admobBannerID, *format, admobBannerPosition);
  // Set even when the size had no matching format, so such a banner is not tried again on later
  // calls.
  initAdmobBanner = true;
}

void AdManager::ShowBanner() {
  if (!admobBanner || !admob().bannerView) return;
  initializeAdmobBanner();
  admob().bannerView->show();
}

void AdManager::HideBanner() {
  if (admob().bannerView) admob().bannerView->hide();
}

void AdManager::initializeAdmobInterstitial() {
  if (initAdmobInterstitial) return;
  admob().RequestInterstitial(admobInterstitialID);
  initAdmobInterstitial = true;
}

bool AdManager::ShowAdmobInterstitial() {
  // The first call starts the load here, so unless the ad is loaded by the next line the request
  // goes to the fall-back.
  initializeAdmobInterstitial();
  return admob().ShowInterstitial();
}

void AdManager::RequestRewardBasedVideo() {
  // rewardBasedVideo is null until onStart, and a request before then is ignored.
  if (rewardBasedVideo) rewardBasedVideo->load(adsdk::LoadRequest{}, aSAdmobRewardedID);
}

bool AdManager::ShowAdmobRewardedVideo() {
  if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
    rewardBasedVideo->show();
    return true;
  }
  // Asks for a video for a later request; this one returns false so that the fall-back gets its
  // turn.
  RequestRewardBasedVideo();
  return false;
}

void AdManager::HandleRewardBasedVideoRewarded() { rewardFrom(AdNetwork::ADMOBREWARDEDVIDEO); }

void AdManager::HandleRewardBasedVideoClosed() {
  // When the reward report came first, rewardFrom has already emptied pending_ and this changes
  // nothing. A close without that report cancels the reward, and the next video is requested
  // either way.
  forgetReward(AdNetwork::ADMOBREWARDEDVIDEO);
  RequestRewardBasedVideo();
}

// ---- Chartboost ------------------------------------------------------------------------------

bool AdManager::startChartboost() {
  adsdk::CacheClient& chartboost = networks().cache();
  if (chartboost.isInitialized()) return false;
  chartboost.initialize(chartboostID, aSChartboostSignature);
  engine().log().info("Chartboost initialized. key: " + chartboostID);
  return true;
}

void AdManager::initializeChartboost() {
  // Both kinds are cached just on the call that starts the client. Later refills come from
  // showChartboost when it finds nothing cached.
  if (!startChartboost()) return;
  networks().cache().cache(AdKind::Interstitial, adsdk::CacheClient::kDefaultLocation);
  networks().cache().cache(AdKind::Rewarded, adsdk::CacheClient::kDefaultLocation);
}

void AdManager::cacheChartboost() { startChartboost(); }

bool AdManager::showChartboost(AdKind kind) {
  initializeChartboost();
  adsdk::CacheClient& chartboost = networks().cache();
  if (chartboost.has(kind, adsdk::CacheClient::kDefaultLocation)) {
    chartboost.show(kind, adsdk::CacheClient::kDefaultLocation);
    engine().log().info("Chartboost show interstitial called.");
    return true;
  }
  // Requests an ad for a later call; the current request goes on to the fall-back.
  chartboost.cache(kind, adsdk::CacheClient::kDefaultLocation);
  engine().log().info("Chartboost interstitial not cached.");
  return false;
}

bool AdManager::ShowChartboostInterstitial() { return showChartboost(AdKind::Interstitial); }
bool AdManager::ShowChartboostRewardedVideo() { return showChartboost(AdKind::Rewarded); }

// The location and amount are ignored: what the player gets is the callback stored by
// ShowRewardedVideo.
void AdManager::didCompleteRewardedVideo(const std::string&, int) { rewardFrom(AdNetwork::CHARTBOOSTREWARDEDVIDEO); }

// ---- the engine's ad network -----------------------------------------------------------------

void AdManager::initializeEngineAds() {
  adsdk::PlacementClient& placements = networks().placements();
  if (placements.isSupported() && !placements.isInitialized()) placements.initialize(engineAdsID);
}

bool AdManager::ShowEngineAds() {
  initializeEngineAds();
  adsdk::PlacementClient& placements = networks().placements();
  if (!placements.isSupported() || !placements.isReady()) return false;
  placements.show();
  return true;
}

bool AdManager::ShowEngineRewardedVideo(const std::string& zone) {
  initializeEngineAds();
  adsdk::PlacementClient& placements = networks().placements();
  if (!placements.isReady(zone)) return false;
  // The outcome arrives through the callback, so true means the video was started, not that it was
  // watched.
  placements.show(zone, bound(&AdManager::AdCallbackhandler));
  return true;
}

// Each outcome settles the pending reward: Finished pays it, Failed and Skipped cancel it.
void AdManager::AdCallbackhandler(adsdk::ViewOutcome result) {
  switch (result) {
    case adsdk::ViewOutcome::Failed:
      engine().log().info("I swear this has never happened to me before");
      forgetReward(AdNetwork::ENGINEADSREWARDEDVIDEO);
      break;
    case adsdk::ViewOutcome::Skipped:
      engine().log().info("Ad skipped. Son, I am dissapointed in you");
      forgetReward(AdNetwork::ENGINEADSREWARDEDVIDEO);
      break;
    case adsdk::ViewOutcome::Finished:
      engine().log().info("Ad Finished. Rewarding player...");
      rewardFrom(AdNetwork::ENGINEADSREWARDEDVIDEO);
      break;
  }
}

// ---- Facebook Audience Network ---------------------------------------------------------------

namespace {

// A new Facebook ad of one kind in `ad`, its flags kept by its callbacks. The ad belongs to the
// service, so it goes with the service's object. A replaced ad takes its "loaded" flag with it.
void loadFbAd(adsdk::AdNetworks& networks, engine::Log& log, AdKind kind, const std::string& placementId,
              std::unique_ptr<FullScreenAdClient>& ad, bool& loaded, bool& closed, const FbAdLines& lines) {
  loaded = false;
  ad = std::make_unique<FullScreenAdClient>(networks, adsdk::Network::Facebook, kind, placementId);
  adsdk::FullScreenAdEvents& e = ad->events;
  // The flags are captured by reference and must outlive the ad, which holds because both are
  // members of the service. The lines are copied.
  e.loaded = [&log, &loaded, &closed, lines] {
    log.info(lines.loaded);
    loaded = true;
    // Lets activityDestroyed tell whether this ad was closed before its activity went away.
    closed = false;
  };
  e.failedToLoad = [&log, &loaded, lines](const adsdk::LoadError& error) {
    log.info(lines.failed + error.message);
    loaded = false;
  };
  e.impression = [&log, lines] { log.info(lines.impression); };
  e.clicked = [&log, lines] { log.info(lines.clicked); };
  e.closed = [&log, &ad, &closed, lines] {
    log.info(lines.closed);
    closed = true;
    ad.reset();
  };
  e.activityDestroyed = [&log, &closed, lines] {
    if (closed) return;
    log.info(lines.destroyed);
    log.info(lines.resume);
  };
  // Comes last so that the callbacks are in place before a result can arrive.
  ad->load();
}

}  // namespace

void AdManager::LoadFbInterstitial() {
  loadFbAd(networks(), engine().log(), AdKind::Interstitial, FbInterstitialID, interstitialAd, isLoaded,
           didClose, kFbInterstitialLines);
}

void AdManager::LoadFbRewardedVideo() {
  // With rewarded videos turned off, no client is created and rewardedVideoAd stays null, so the
  // handlers below must stay behind this check.
  if (!isRewardedUsed) return;
  loadFbAd(networks(), engine().log(), AdKind::Rewarded, FbRewardedID, rewardedVideoAd, isLoadedRewarded,
           didCloseRewarded, kFbRewardedLines);
  engine::Log& log = engine().log();
  rewardedVideoAd->events.validated = [&log] { log.info("Rewarded video ad validated by server"); };
  rewardedVideoAd->events.notValidated = [&log] {
    log.info("Rewarded video ad not validated, or no response from server");
  };
  rewardedVideoAd->events.rewarded = bound(&AdManager::RewardedAdReward);
}

bool AdManager::ShowFbInterstitial() {
  if (!isLoaded) {
    LoadFbInterstitial();
    return false;
  }
  // isLoaded is raised by the callback of the client held in interstitialAd, so past the check
  // above there is a client to show.
  interstitialAd->show();
  isLoaded = false;
  // Closing the ad just releases its client; this delayed call is what requests the next one.
  invoke(&AdManager::LoadFbInterstitial, kFbReloadDelay);
  return true;
}

void AdManager::RewardedAdReward() { rewardFrom(AdNetwork::FACEBOOKREWARDEDVIDEO); }

bool AdManager::ShowFbRewardedVideo() {
  // With rewarded videos turned off, the load returns at once and the false result moves the
  // request to the fall-back.
  if (!isLoadedRewarded || !isRewardedUsed) {
    LoadFbRewardedVideo();
    return false;
  }
  rewardedVideoAd->show();
  invoke(&AdManager::LoadFbRewardedVideo, kFbReloadDelay);
  isLoadedRewarded = false;
  return true;
}

}  // namespace game
