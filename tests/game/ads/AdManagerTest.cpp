// The ad service over the stand-in networks: the sequence rotation and its fall-back, the single
// instance across scene loads, and each network's load, show and retry rules with their log lines.
#include <gtest/gtest.h>

#include "game/ads/AdManager.h"
#include "game/ads/RegisterAds.h"
#include "platform/engine/ui/Text.h"
#include "support/Harness.h"

using namespace game;
using adsdk::AdKind;
using adsdk::Network;
using N = AdNetwork;

namespace {

class AdService : public ::testing::Test {
 protected:
  AdService() { registerAds(h.engine().registry()); }

  // A service object in the running scene, created with these settings.
  AdManager& make(AdSettings settings = {}, const std::string& name = "AdManager") {
    // The settings are handed over before the component is added, since a new AdManager takes them
    // up as it is created; the other way round it would start with whatever was set before.
    AdManager::useDefaults(std::move(settings));
    return h.engine().createObject(name).add<AdManager>();
  }
  AdManager& make(std::vector<AdSequence> sequences, const std::string& name = "AdManager") {
    AdSettings s;
    s.adSequences = std::move(sequences);
    return make(std::move(s), name);
  }
  // Ends the running service, so a case of a table starts without one.
  void restart() {
    // The networks and the log belong to the fixture and live on, so load counts and lines from
    // earlier cases remain. A test that needs only its own takes a mark or a count first.
    for (AdManager* ads : h.engine().findAll<AdManager>()) h.engine().destroy(ads->object());
    // The frame lets the destruction finish. A service that starts while another one is running
    // destroys itself, so without this step the next make could return an object about to vanish.
    h.frames(1);
    registerAds(h.engine().registry());
  }
  void behave(Network network, AdKind kind, adsdk::KindBehaviour b) {
    net.behaviour().set(network, kind, std::move(b));
  }
  int loads(Network network, AdKind kind) const { return net.behaviour().loadsRequested(network, kind); }

  // Log lines from `mark` on.
  std::vector<std::string> linesSince(std::size_t mark) const {
    return {h.log().begin() + static_cast<std::ptrdiff_t>(mark), h.log().end()};
  }
  // Whole lines are compared, so a line that merely contains the text isn't counted.
  int countLines(const std::string& line) const {
    return static_cast<int>(std::count(h.log().begin(), h.log().end(), line));
  }
  // Needs at least one line in the log: back() on an empty one is undefined.
  const std::string& lastLine() const { return h.log().back(); }

  // The order of these two members matters: net is initialised from h, so h must be declared
  // first. Both are ready before the constructor's body registers the ad types.
  harness::Harness h;
  adsdk::AdNetworks& net = adsdk::addAdNetworks(h.engine());
};

// A pattern with a single answer keeps being repeated, so one failing entry makes a network fail
// on each load.
const adsdk::KindBehaviour kNeverFills{.pattern = {{{false, "No ad found"}}}};

TEST_F(AdService, SequencesRotateOnePerRequestAndFallBackOnce) {
  struct Case {
    const char* name;
    AdSequence sequence;
    int requests;
    std::vector<std::string> lines;
  };
  // skipFirst isn't set here and is on by default, which the first case relies on; the copy below
  // switches it off to show the difference.
  const AdSequence chartboostThenAdmob{.adSequence = {N::CHARTBOOST, N::ADMOBINTERSTITIAL},
                                       .failOver = N::ENGINEADS};
  AdSequence noSkip = chartboostThenAdmob;
  noSkip.skipFirst = false;
  const AdSequence sameFallBack{.adSequence = {N::CHARTBOOST}, .failOver = N::CHARTBOOST, .skipFirst = false};
  const AdSequence emptyFirst{
      .adSequence = {N::EMPTY, N::CHARTBOOST}, .failOver = N::ENGINEADS, .skipFirst = false};
  // The number logged before a network's name is the position the next request will use, already
  // moved on. With two networks the first one tried logs 1 and the second wraps round to 0; a list
  // of one logs 0 at once. A skipped request logs nothing and doesn't move the position, so three
  // requests in the first case give only two tries, 1 then 0.
  const Case cases[] = {
      {"the first request is skipped and leaves the count",
       chartboostThenAdmob,
       3,
       {"1", "CHARTBOOST", "Chartboost interstitial not cached.", "Ad on screen: engineads interstitial",  //
        "0", "ADMOBINTERSTITIAL", "Interstitial is not ready yet."}},
      {"without skipping the first request tries the first network",
       noSkip,
       1,
       {"1", "CHARTBOOST", "Chartboost interstitial not cached.", "Ad on screen: engineads interstitial"}},
      {"a fall-back equal to the network tried is not tried again",
       sameFallBack,
       1,
       {"0", "CHARTBOOST", "Chartboost interstitial not cached."}},
      {"EMPTY counts as shown and advances",
       emptyFirst,
       2,
       {"1", "EMPTY",  //
        "0", "CHARTBOOST", "Chartboost interstitial not cached.", "Ad on screen: engineads interstitial"}},
  };
  // Chartboost never has an ad, so each try of it misses and the fall-back rule decides what
  // follows.
  behave(Network::Chartboost, AdKind::Interstitial, kNeverFills);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    AdManager& ads = make({c.sequence});
    // Both networks are set up, and a frame is run, before the mark. Their start-up lines stay out
    // of the comparison, and the engine's network has an ad ready when it is needed as the
    // fall-back.
    ads.initializeChartboost();
    ads.initializeEngineAds();
    h.frames(1);
    std::size_t mark = h.log().size();
    for (int i = 0; i < c.requests; ++i) ads.ShowSequence(0);
    EXPECT_EQ(linesSince(mark), c.lines);
    // Some cases leave the engine's ad on screen; it must not still be up when the next case asks
    // for one.
    net.overlay().closeTop();
    h.advance(0.1);  // the engine's network loads its placement again
  }
}

TEST_F(AdService, RequestsOutsideTheSequencesDoNothing) {
  AdManager& ads = make(std::vector<AdSequence>(4, AdSequence{.adSequence = {N::EMPTY}, .skipFirst = false}));
  ads.adSequences[1].adSequence.clear();
  // A valid request first makes the current sequence 2. That it is still 2 after the requests for
  // 7 and -1 shows that a bad index is turned away before anything is stored.
  ads.ShowSequence(2);
  std::size_t mark = h.log().size();
  ads.ShowSequence(7);
  ads.ShowSequence(-1);
  EXPECT_EQ(ads.currentSeqNum, 2);
  EXPECT_TRUE(linesSince(mark).empty());
  // An index in range whose list is empty is treated differently from one out of range: it leaves
  // a line in the log, where the others are silent.
  ads.ShowSequence(1);
  EXPECT_EQ(linesSince(mark), std::vector<std::string>{"Ad sequence 1 lists no networks"});
}

TEST_F(AdService, ASecondServiceDestroysItselfAndTheRotationSurvivesSceneLoads) {
  EXPECT_EQ(AdManager::Instance(h.engine()), nullptr);
  // With three networks the position goes 0, 1, 2 and back to 0. Two requests leave it at 2, so
  // the third logs 0; a rotation that had started afresh in the new scene would log 1 instead.
  const std::vector<AdSequence> rotation{{.adSequence = {N::EMPTY, N::EMPTY, N::EMPTY}, .skipFirst = false}};
  AdManager& first = make(rotation);
  first.ShowSequence(0);
  first.ShowSequence(0);

  h.engine().newScene("Next");
  make(rotation, "AdManager copy");
  // The second service is gone only after a frame, so the reference make returned for it must not
  // be kept.
  h.frames(1);
  EXPECT_EQ(h.engine().find("AdManager copy"), nullptr);
  EXPECT_EQ(h.engine().findAll<AdManager>(), std::vector<AdManager*>{&first});
  std::size_t mark = h.log().size();
  // This lookup is what logs "initialize called...": the line stands before the rotation's own
  // lines, and ShowSequence logs no such line in the rotation test.
  EXPECT_EQ(AdManager::Instance(h.engine()), &first);
  first.ShowSequence(0);
  EXPECT_EQ(linesSince(mark), (std::vector<std::string>{"initialize called...", "0", "EMPTY"}));

  AdManager::_instance = nullptr;  // an unregistered service is found in the scenes and kept
  EXPECT_EQ(AdManager::Instance(h.engine()), &first);
  EXPECT_EQ(AdManager::_instance.get(), &first);
}

TEST_F(AdService, AdmobInterstitialGivesUpAfterTwentyRetries) {
  // With frames at 0 each load is answered without a delay, so the whole chain of retries fits
  // into the 30 frames below.
  behave(Network::Admob, AdKind::Interstitial, {.frames = 0, .pattern = {{{false, "No fill"}}}});
  AdManager& ads = make({{.adSequence = {N::ADMOBINTERSTITIAL}, .skipFirst = false}});
  ads.ShowSequence(0);
  EXPECT_EQ(lastLine(), "Interstitial is not ready yet.");
  h.frames(30);
  // One first load and twenty retries make 21. The failure counter counts the first failure too,
  // so it ends at 21 when the service gives up, not at 20. The frames left over would expose a
  // 22nd load.
  EXPECT_EQ(loads(Network::Admob, AdKind::Interstitial), 21);
  EXPECT_EQ(countLines("HandleInterstitialFailedToLoad event received with message: No fill"), 21);
  EXPECT_EQ(countLines("LoadError: No fill"), 21);
  EXPECT_EQ(ads.adMob->interstitialFailedCounter, 21);
  EXPECT_TRUE(ads.adMob->interstitialStopped);

  // From here the network would fill a request at once, yet none is made. Giving up is final for
  // this service: the next show gets the "already showed" line, and the count stays at 21.
  behave(Network::Admob, AdKind::Interstitial, {.frames = 0});
  ads.ShowSequence(0);
  EXPECT_EQ(lastLine(), "Interstitial already showed");
  h.frames(5);
  EXPECT_EQ(loads(Network::Admob, AdKind::Interstitial), 21);
}

TEST_F(AdService, AShownAdmobInterstitialIsRequestedAgainWhenClosed) {
  // Ten frames per load make the waiting visible: a show before they have passed finds nothing
  // ready, and one after them succeeds.
  behave(Network::Admob, AdKind::Interstitial, {.frames = 10});
  AdManager& ads = make({{.adSequence = {N::ADMOBINTERSTITIAL}, .skipFirst = false}});
  ads.ShowSequence(0);
  h.frames(10);
  EXPECT_EQ(lastLine(), "HandleInterstitialLoaded event received.");
  ads.ShowSequence(0);
  EXPECT_EQ(lastLine(), "Ad on screen: admob interstitial");
  // The ad closes by itself after showSeconds. The extra 0.05 s carries the clock just past that
  // moment but not through the ten frames of the new load, which is why the request further down
  // still misses.
  h.advance(net.behaviour().showSeconds + 0.05);
  EXPECT_EQ(countLines("HandleInterstitialClosing event received"), 1);
  EXPECT_EQ(countLines("HandleInterstitialClosed event received"), 1);
  // The second load comes from the closing alone, since nothing has asked for the sequence again
  // in between.
  EXPECT_EQ(loads(Network::Admob, AdKind::Interstitial), 2);
  EXPECT_EQ(ads.adMob->interstitial->lastRequest().extras.at("color_bg"), "9B30FF");

  ads.ShowSequence(0);
  EXPECT_EQ(lastLine(), "Interstitial is not ready yet.");
  h.frames(10);
  ads.ShowSequence(0);
  EXPECT_EQ(countLines("Ad on screen: admob interstitial"), 2);
}

TEST_F(AdService, FacebookRewardedVideoIsOnlyUsedWhenSwitchedOn) {
  for (bool used : {false, true}) {
    SCOPED_TRACE(used);
    restart();
    AdSettings s;
    s.isRewardedUsed = used;
    s.adSequences = {{.adSequence = {N::FACEBOOKREWARDEDVIDEO},
                      .failOver = N::ENGINEADSREWARDEDVIDEO,
                      .skipFirst = false}};
    AdManager& ads = make(s);
    ads.initializeEngineAds();
    // The counter keeps running across both passes of the loop, so the check below compares the
    // difference from here.
    int before = loads(Network::Facebook, AdKind::Rewarded);
    // Long enough for the Facebook video to load when it is switched on, so that in the other pass
    // only the switch can explain the fall-back.
    h.advance(2.5);
    ads.ShowSequence(0);
    ASSERT_NE(net.overlay().top(), nullptr);
    EXPECT_EQ(net.overlay().top()->network, used ? Network::Facebook : Network::EngineAds);
    EXPECT_EQ(loads(Network::Facebook, AdKind::Rewarded) - before, used ? 1 : 0);
    // The next pass looks at the topmost ad, which must be its own and not one left from this
    // pass.
    net.overlay().closeTop();
  }
}

TEST_F(AdService, AShownFacebookInterstitialIsReloadedFiveSecondsLater) {
  AdManager& ads = make({{.adSequence = {N::FACEBOOKINTERSTITIAL}, .skipFirst = false}});
  h.advance(2.1);
  ASSERT_TRUE(ads.isLoaded);
  ads.ShowSequence(0);
  // The flag drops as soon as the ad is shown, not when it closes, so the same ad can't be offered
  // twice.
  EXPECT_FALSE(ads.isLoaded);
  EXPECT_EQ(lastLine(), "Ad on screen: facebook interstitial");
  const double shownAt = h.engine().time().time;
  h.frames(1);
  EXPECT_EQ(lastLine(), "Interstitial ad logged impression.");

  while (h.engine().time().time < shownAt + 5 - 0.02) h.frames(1);
  // The loop has stopped just short of five seconds after the show. The ad has closed and its
  // object is gone, so interstitialAd is null in this gap and must not be used without a check;
  // the second load hasn't been asked for yet.
  EXPECT_TRUE(h.logged("Interstitial ad did close."));
  EXPECT_TRUE(ads.didClose);
  EXPECT_EQ(ads.interstitialAd, nullptr);
  EXPECT_EQ(loads(Network::Facebook, AdKind::Interstitial), 1);
  // Two frames cross the five-second point, and the reload follows from the timer without a new
  // request.
  h.frames(2);
  EXPECT_EQ(loads(Network::Facebook, AdKind::Interstitial), 2);
  EXPECT_TRUE(ads.isLoaded);
}

TEST_F(AdService, FacebookAdsGoneWithTheScreenSayTheGameShouldResume) {
  AdSettings s;
  s.isRewardedUsed = true;
  AdManager& ads = make(s);
  h.advance(2.1);
  ASSERT_TRUE(ads.ShowFbInterstitial());
  ASSERT_TRUE(ads.ShowFbRewardedVideo());
  // The impression lines arrive a frame after the ads are shown; letting them pass before the mark
  // leaves only the lines of the screen's loss.
  h.frames(1);
  std::size_t mark = h.log().size();
  net.destroyActivity();
  // The networks' callbacks reach the service with the next frame, so the lines would still be
  // missing right after destroyActivity.
  h.frames(1);
  EXPECT_EQ(linesSince(mark),
            (std::vector<std::string>{"Interstitial activity destroyed without being closed first.",
                                      "Game should resume.",
                                      "Rewarded video activity destroyed without being closed first.",
                                      "Game should resume. User should not get a reward."}));
}

TEST_F(AdService, EngineRewardedVideoLogsHowTheViewerLeft) {
  struct Case {
    adsdk::ViewOutcome outcome;
    const char* line;
  };
  const Case cases[] = {
      {adsdk::ViewOutcome::Finished, "Ad Finished. Rewarding player..."},
      {adsdk::ViewOutcome::Skipped, "Ad skipped. Son, I am dissapointed in you"},
      {adsdk::ViewOutcome::Failed, "I swear this has never happened to me before"},
  };
  AdManager& ads = make();
  ads.initializeEngineAds();
  // One service runs through all the cases. Each ad must have closed before the next case, which
  // the wait at the end of the loop ensures.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The outcome is set before the frames in which the placement loads and before the show, so it
    // applies to the ad this case puts on screen.
    behave(Network::EngineAds, AdKind::Rewarded, {.outcome = c.outcome});
    h.frames(2);
    ASSERT_TRUE(ads.ShowEngineRewardedVideo(AdManager::kRewardedPlacement));
    h.advance(net.behaviour().showSeconds + 0.05);
    EXPECT_EQ(lastLine(), c.line);
  }
}

TEST_F(AdService, IdentifiersReachTheNetworksUnchangedAndStayOutOfTheLog) {
  // Each identifier has a value of its own, so two that were swapped on the way to the networks
  // would be noticed.
  AdSettings s;
  s.admobBanner = true;
  s.isRewardedUsed = true;
  s.aSAdmobAppID = "id-app";
  s.aSAdmobBannerID = "id-banner";
  s.aSAdmobInterstitialID = "id-interstitial";
  s.aSAdmobRewardedID = "id-rewarded";
  s.aSChartboostID = "id-cb";
  s.aSChartboostSignature = "id-cb-signature";
  s.aSEngineAdsID = "id-engine";
  s.FbInterstitialID = "id-fb-interstitial";
  s.FbRewardedID = "id-fb-rewarded";
  AdManager& ads = make(s);
  for (N n :
       {N::ADMOBINTERSTITIAL, N::CHARTBOOST, N::ENGINEADS, N::FACEBOOKINTERSTITIAL, N::FACEBOOKREWARDEDVIDEO})
    ads.initAdNetwork(n);
  h.frames(2);

  EXPECT_EQ(net.adUnitsAppId(), s.aSAdmobAppID);
  EXPECT_EQ(ads.adMob->bannerView->unitId(), s.aSAdmobBannerID);
  EXPECT_EQ(ads.adMob->interstitial->unitId(), s.aSAdmobInterstitialID);
  EXPECT_EQ(ads.rewardBasedVideo->unitId(), s.aSAdmobRewardedID);
  // Unlike the interstitial's request, which carries color_bg, the rewarded one goes out without
  // extras.
  EXPECT_TRUE(ads.rewardBasedVideo->lastRequest().extras.empty());
  EXPECT_EQ(net.cache().appId(), s.aSChartboostID);
  EXPECT_EQ(net.cache().signature(), s.aSChartboostSignature);
  EXPECT_EQ(net.placements().gameId(), s.aSEngineAdsID);
  EXPECT_EQ(ads.interstitialAd->unitId(), s.FbInterstitialID);
  EXPECT_EQ(ads.rewardedVideoAd->unitId(), s.FbRewardedID);

  // This one line is expected to carry an identifier. It must appear exactly once and is passed
  // over by the search that follows, which allows no identifier anywhere in another line, not even
  // as part of a longer word.
  const std::string chartboostLine = "Chartboost initialized. key: " + s.aSChartboostID;
  EXPECT_EQ(countLines(chartboostLine), 1);
  for (const std::string& line : h.log()) {
    if (line == chartboostLine) continue;
    for (const std::string* id : {&s.aSAdmobAppID, &s.aSAdmobBannerID, &s.aSAdmobInterstitialID,
                                  &s.aSAdmobRewardedID, &s.aSChartboostID, &s.aSChartboostSignature,
                                  &s.aSEngineAdsID, &s.FbInterstitialID, &s.FbRewardedID})
      EXPECT_EQ(line.find(*id), std::string::npos) << line;
  }
}

TEST_F(AdService, TheBannerIsRequestedOnlyForAKnownSize) {
  struct Case {
    BannerSize size;
    bool requested;
  };
  // The value 7 matches no named size. It stands for a number from the settings that the code
  // doesn't know, for which no banner may be requested.
  for (Case c : {Case{BannerSize::Leaderboard, true}, Case{static_cast<BannerSize>(7), false}}) {
    SCOPED_TRACE(static_cast<int>(c.size));
    restart();
    AdSettings s;
    s.admobBanner = true;
    s.admobBannerSize = c.size;
    s.admobBannerPosition = adsdk::BannerAnchor::Bottom;
    AdManager& ads = make(s);
    // The flag is set in both cases, so it tells that the banner's set-up has run, not that a
    // banner exists. Code that uses the banner has to look at bannerView.
    EXPECT_TRUE(ads.initAdmobBanner);
    ASSERT_EQ(ads.adMob->bannerView != nullptr, c.requested);
    // Without a banner there is nothing to dereference, and the remaining checks apply only to a
    // real one.
    if (!c.requested) continue;
    const adsdk::BannerClient& banner = *ads.adMob->bannerView;
    EXPECT_EQ(banner.format(), adsdk::BannerFormat::Leaderboard);
    EXPECT_EQ(banner.anchor(), adsdk::BannerAnchor::Bottom);
    h.frames(1);
    EXPECT_EQ(lastLine(), "HandleAdLoaded event received.");
    EXPECT_TRUE(banner.visible());
    ads.HideBanner();
    EXPECT_FALSE(banner.visible());
    ads.ShowBanner();
    EXPECT_TRUE(banner.visible());
  }
}

}  // namespace

TEST_F(AdService, ARewardedVideoPaysOnceWhenTheNetworkThatShowedItReportsItWatchedToTheEnd) {
  struct Case {
    const char* name;
    AdNetwork network;
    adsdk::ViewOutcome outcome;
    int paid;
  };
  using V = adsdk::ViewOutcome;
  const Case cases[] = {
      {"AdMob watched", N::ADMOBREWARDEDVIDEO, V::Finished, 1},
      {"AdMob skipped", N::ADMOBREWARDEDVIDEO, V::Skipped, 0},
      {"Chartboost watched", N::CHARTBOOSTREWARDEDVIDEO, V::Finished, 1},
      {"Chartboost skipped", N::CHARTBOOSTREWARDEDVIDEO, V::Skipped, 0},
      {"engine network watched", N::ENGINEADSREWARDEDVIDEO, V::Finished, 1},
      {"engine network skipped", N::ENGINEADSREWARDEDVIDEO, V::Skipped, 0},
      {"engine network failed", N::ENGINEADSREWARDEDVIDEO, V::Failed, 0},
      {"Facebook watched", N::FACEBOOKREWARDEDVIDEO, V::Finished, 1},
      {"Facebook skipped", N::FACEBOOKREWARDEDVIDEO, V::Skipped, 0},
      {"an interstitial", N::ADMOBINTERSTITIAL, V::Finished, 0},
      {"no network", N::EMPTY, V::Finished, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // The outcome is set for all four networks, so the result depends only on which of them the
    // sequence names.
    for (Network n : {Network::Admob, Network::Chartboost, Network::EngineAds, Network::Facebook})
      behave(n, AdKind::Rewarded, {.outcome = c.outcome});
    AdSettings s;
    s.isRewardedUsed = true;
    // ShowRewardedVideo takes its network from sequence 3, so four entries are needed and only the
    // last one matters. The others hold EMPTY, which shows nothing.
    s.adSequences.assign(4, AdSequence{.adSequence = {N::EMPTY}, .skipFirst = false});
    s.adSequences[3].adSequence = {c.network};
    AdManager& ads = make(s);
    ads.initializeChartboost();
    ads.initializeEngineAds();
    h.advance(2.1);  // every network has its ad loaded
    // The button ties the reward to something in the scene: if it is destroyed before the video
    // ends, nothing is paid, as the next test shows.
    engine::Component& button = h.engine().createObject("VideoButton").add<engine::Text>();
    int paid = 0;
    ads.ShowRewardedVideo(button, [&paid] { ++paid; });
    h.advance(net.behaviour().showSeconds + 0.1);
    EXPECT_EQ(paid, c.paid);
    // A later plain request of the same sequence pays nothing more.
    h.advance(5.1);
    // Sequence 3 runs again, this time without a reward. For the networks that paid, the count
    // must stay at 1: a callback is used up by its first payment and can't be triggered by a later
    // video.
    ads.ShowSequence(3);
    h.advance(net.behaviour().showSeconds + 0.1);
    EXPECT_EQ(paid, c.paid);
    net.overlay().closeTop();
  }
}

TEST_F(AdService, ARewardedVideoPaysNothingWhenItsButtonIsGoneOrANewRequestCameFirst) {
  AdSettings s;
  // All four sequences name the same network, so the plain request for sequence 0 and the rewarded
  // ones, which use sequence 3, meet on the same video.
  s.adSequences.assign(4, AdSequence{.adSequence = {N::ADMOBREWARDEDVIDEO}, .skipFirst = false});
  AdManager& ads = make(s);
  h.frames(2);
  int first = 0, second = 0;
  engine::SceneObject& gone = h.engine().createObject("Gone");
  ads.ShowRewardedVideo(gone.add<engine::Text>(), [&first] { ++first; });
  // The button goes while the video is still up. The video then runs to its end, but the callback
  // must not run for an object that no longer exists.
  h.engine().destroy(gone);
  h.advance(net.behaviour().showSeconds + 0.1);
  EXPECT_EQ(first, 0);

  // The closed video has to be loaded again before the second half can show one.
  h.frames(2);
  engine::Component& button = h.engine().createObject("Button").add<engine::Text>();
  ads.ShowRewardedVideo(button, [&first] { ++first; });
  ads.ShowSequence(0);  // another request while the video is up takes the reward's place
  // The video on screen was opened for the first request, not for this one. When it ends, neither
  // callback runs: the first has lost its place, and the second has no video of its own.
  ads.ShowRewardedVideo(button, [&second] { ++second; });
  h.advance(net.behaviour().showSeconds + 0.1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

TEST_F(AdService, TheEngineNetworksRewardedVideoSetsTheNetworkUpFirst) {
  AdManager& ads = make();
  EXPECT_FALSE(ads.ShowEngineRewardedVideo(AdManager::kRewardedPlacement));  // starts it; nothing ready yet
  // The refused call above has started the network; these frames let its placement load, so the
  // same call now succeeds.
  h.frames(3);
  EXPECT_TRUE(ads.ShowEngineRewardedVideo(AdManager::kRewardedPlacement));
}
