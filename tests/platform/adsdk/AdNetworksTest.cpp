// The stand-in networks: answers come on the frame loop after their latency, patterns repeat, shown
// ads close by themselves in unscaled time, and events of a client that is gone are dropped.
#include <gtest/gtest.h>

#include "platform/adsdk/AdNetworks.h"
#include "support/Harness.h"

using namespace adsdk;

namespace {

// Drives the simulated ad networks through a headless engine: a test sets how a network and kind
// should behave, asks a client to load or show, steps frames, and compares what was reported.
// Full-screen clients write their events to one shared list in order of arrival, so a test clears
// it to look at a single phase. The cache and placement clients belong to the networks object and
// report through callbacks of their own. The harness is declared before the networks because they
// are added to its engine.
class StandIns : public ::testing::Test {
 protected:
  harness::Harness h;
  AdNetworks& net = addAdNetworks(h.engine());
  std::vector<std::string> heard;

  // A client whose every event is written to `heard`.
  std::unique_ptr<FullScreenAdClient> client(Network network, AdKind kind) {
    auto c = std::make_unique<FullScreenAdClient>(net, network, kind, "unit");
    FullScreenAdEvents& e = c->events;
    // The two load events are wired by hand because a failure carries an error to record; the
    // events in the table below take no argument and share one handler shape. Handlers capture the
    // fixture, not the client, so the list outlives a client that is destroyed early.
    e.loaded = [this] { heard.push_back("loaded"); };
    e.failedToLoad = [this](const LoadError& error) { heard.push_back("failed " + error.message); };
    for (auto [slot, name] : {std::pair{&FullScreenAdEvents::opened, "opened"},
                              {&FullScreenAdEvents::impression, "impression"},
                              {&FullScreenAdEvents::clicked, "clicked"},
                              {&FullScreenAdEvents::leftApplication, "left"},
                              {&FullScreenAdEvents::rewarded, "rewarded"},
                              {&FullScreenAdEvents::validated, "validated"},
                              {&FullScreenAdEvents::notValidated, "notValidated"},
                              {&FullScreenAdEvents::closed, "closed"},
                              {&FullScreenAdEvents::activityDestroyed, "activityDestroyed"}})
      e.*slot = [this, name] { heard.push_back(name); };
    return c;
  }
};

TEST_F(StandIns, ALoadIsAnsweredAfterItsFramesAndNeverInsideTheCall) {
  // The answer is due on the third frame after the call, so two frames must pass in silence.
  net.behaviour().set(Network::Facebook, AdKind::Interstitial, {.frames = 3});
  auto ad = client(Network::Facebook, AdKind::Interstitial);
  ad->load();
  EXPECT_TRUE(heard.empty());
  h.frames(2);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(ad->isLoaded());
  h.frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->isLoaded());
}

TEST_F(StandIns, PatternsRepeat) {
  // One fill, then a failure that counts twice, gives a cycle of three loads. The six loads below
  // run through it exactly twice: fill, fail, fail, fill, fail, fail.
  net.behaviour().set(Network::Admob, AdKind::Interstitial,
                      {.frames = 0, .pattern = {PatternStep{}, PatternStep{{false, "No fill"}, 2}}});
  auto ad = client(Network::Admob, AdKind::Interstitial);
  for (int i = 0; i < 6; ++i) {
    ad->load();
    h.frames(1);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "failed No fill", "failed No fill", "loaded",
                                             "failed No fill", "failed No fill"}));
  // Requests are counted whatever their answer, so the four failures are included.
  EXPECT_EQ(net.behaviour().loadsRequested(Network::Admob, AdKind::Interstitial), 6);
}

TEST_F(StandIns, AShownAdClosesAfterItsTimeEvenWhileTheGameIsPaused) {
  struct Case {
    AdKind kind;
    ViewOutcome outcome;
    bool click;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {AdKind::Interstitial, ViewOutcome::Finished, false, {"opened", "impression", "closed"}},
      {AdKind::Interstitial,
       ViewOutcome::Finished,
       true,
       {"opened", "impression", "clicked", "left", "closed"}},
      {AdKind::Rewarded,
       ViewOutcome::Finished,
       false,
       {"opened", "impression", "rewarded", "validated", "closed"}},
      {AdKind::Rewarded, ViewOutcome::Skipped, false, {"opened", "impression", "notValidated", "closed"}},
  };
  // With a one-second ad, the check at 0.9 s must find it on screen and the one at 1.1 s must find
  // it gone. A zero time scale stops scaled time, so an ad timed by the game clock would never
  // close.
  net.behaviour().showSeconds = 1;
  h.engine().time().timeScale = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(c.outcome) + (c.click ? 100 : 0));
    net.behaviour().set(Network::Facebook, c.kind, {.frames = 0, .click = c.click, .outcome = c.outcome});
    auto ad = client(Network::Facebook, c.kind);
    EXPECT_FALSE(ad->show());  // nothing loaded yet
    ad->load();
    h.frames(1);
    // Drops the "loaded" entry so that the comparison covers only the showing.
    heard.clear();
    ASSERT_TRUE(ad->show());
    // Showing uses up the loaded ad at once, not when it closes; another show needs another load.
    EXPECT_FALSE(ad->isLoaded());
    ASSERT_NE(net.overlay().top(), nullptr);
    EXPECT_EQ(net.overlay().top()->kind, c.kind);
    h.advance(0.9);
    EXPECT_TRUE(net.overlay().showing());
    h.advance(0.2);
    EXPECT_FALSE(net.overlay().showing());
    EXPECT_EQ(heard, c.events);
  }
}

TEST_F(StandIns, EventsOfAClientThatIsGoneAreDropped) {
  net.behaviour().set(Network::Admob, AdKind::Interstitial, {.frames = 0});
  // Destroyed by its own handler, with a second answer still waiting.
  auto ad = client(Network::Admob, AdKind::Interstitial);
  // Replaces the fixture's handler with one that ends its own client. The reset comes last because
  // the client it destroys is the one holding this handler.
  ad->events.loaded = [&] {
    heard.push_back("loaded");
    ad.reset();
  };
  ad->load();
  ad->load();
  // Two frames give the second answer time to arrive, so a single "loaded" proves it was dropped
  // rather than merely late.
  h.frames(2);
  EXPECT_EQ(heard, std::vector<std::string>{"loaded"});

  // Destroyed while on screen: the ad closes in its time and nobody hears of it.
  auto shown = client(Network::Admob, AdKind::Interstitial);
  shown->load();
  h.frames(1);
  // The list is cleared before the show and is still empty at the end, so even "opened" is not
  // delivered inside the show() call.
  heard.clear();
  shown->show();
  shown.reset();
  h.advance(net.behaviour().showSeconds + 0.1);
  EXPECT_FALSE(net.overlay().showing());
  EXPECT_TRUE(heard.empty());
}

TEST_F(StandIns, TheScreenGoingAwayEndsShownAdsWithoutClosingThem) {
  auto ad = client(Network::Facebook, AdKind::Rewarded);
  ad->load();
  h.frames(1);
  ad->show();
  h.frames(1);
  // Forgets the load and the opening events, leaving only what the lost screen causes.
  heard.clear();
  net.destroyActivity();
  h.advance(net.behaviour().showSeconds + 0.1);
  // Waiting past the normal closing time shows that neither a reward nor a "closed" follows later.
  EXPECT_EQ(heard, std::vector<std::string>{"activityDestroyed"});
}

TEST_F(StandIns, TheCacheHoldsOneAdPerKindAndLocationUntilShown) {
  CacheClient& cache = net.cache();
  std::vector<std::pair<std::string, int>> completed;
  cache.events.completedRewardedVideo = [&](const std::string& location, int reward) {
    completed.emplace_back(location, reward);
  };
  // A single failing step repeats for every interstitial load. Rewarded ads keep their default
  // pattern, which fills, so the two requests below end differently.
  net.behaviour().set(Network::Chartboost, AdKind::Interstitial, {.pattern = {{{false, "No ad found"}}}});
  cache.cache(AdKind::Interstitial, CacheClient::kDefaultLocation);
  cache.cache(AdKind::Rewarded, CacheClient::kDefaultLocation);
  h.frames(1);
  EXPECT_FALSE(cache.has(AdKind::Interstitial, CacheClient::kDefaultLocation));
  ASSERT_TRUE(cache.has(AdKind::Rewarded, CacheClient::kDefaultLocation));
  EXPECT_FALSE(cache.has(AdKind::Rewarded, "Other"));

  cache.show(AdKind::Rewarded, CacheClient::kDefaultLocation);
  // The slot is empty as soon as the ad goes up, while the reward is reported only after the ad
  // has run its time.
  EXPECT_FALSE(cache.has(AdKind::Rewarded, CacheClient::kDefaultLocation));
  h.advance(net.behaviour().showSeconds + 0.1);
  EXPECT_EQ(
      completed,
      (std::vector<std::pair<std::string, int>>{{CacheClient::kDefaultLocation, CacheClient::kReward}}));
}

TEST_F(StandIns, PlacementsLoadThemselvesAndReportHowTheViewerLeft) {
  PlacementClient& placements = net.placements();
  std::vector<ViewOutcome> results;
  auto onResult = [&](ViewOutcome r) { results.push_back(r); };
  // The first load fails on frame 2 and its retry takes two more, so the ad is ready on frame 4,
  // the sum of the two waits below.
  net.behaviour().set(Network::EngineAds, AdKind::Rewarded,
                      {.frames = 2, .pattern = {{{false, "busy"}}, {}}, .outcome = ViewOutcome::Skipped});
  placements.show("rewardedVideo", onResult);  // not initialised: nothing is ready
  placements.initialize("game");
  h.frames(1);
  EXPECT_TRUE(placements.isReady());
  // Readiness without a name says nothing about this placement, so callers have to ask by name.
  EXPECT_FALSE(placements.isReady("rewardedVideo"));
  h.frames(3);  // the failed load (frame 2) was tried again by itself
  ASSERT_TRUE(placements.isReady("rewardedVideo"));
  EXPECT_FALSE(placements.isReady("elsewhere"));

  placements.show("rewardedVideo", onResult);
  EXPECT_FALSE(placements.isReady("rewardedVideo"));
  h.advance(net.behaviour().showSeconds + 0.1);
  // The early show is not silent: it reports Failed through the same callback, ahead of the
  // Skipped from the ad that ran.
  EXPECT_EQ(results, (std::vector<ViewOutcome>{ViewOutcome::Failed, ViewOutcome::Skipped}));
}

}  // namespace
