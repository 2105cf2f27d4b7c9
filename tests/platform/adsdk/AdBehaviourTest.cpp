// Reading the stand-ins' behaviour: what a section sets, and the error each malformed entry gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/adsdk/AdBehaviour.h"

using namespace adsdk;

namespace {

// Parses small JSON sections into an AdBehaviour and checks both directions: values that must land
// in the right network and kind, and malformed entries that must throw. Top-level keys are either
// settings shared by the networks or network names, and under a network come its ad kinds plus,
// for engineads, two keys of its own. Lookups go through of(), which also answers for a network
// the JSON leaves out.
TEST(AdBehaviour, ReadsEachNetworkAndKind) {
  AdBehaviour b = AdBehaviour::fromJson(nlohmann::json::parse(R"({
    "showSeconds": 2.5,
    "admob": { "interstitial": { "frames": 0, "pattern": [{ "fail": "No fill", "times": 21 }, "fill"] } },
    "engineads": { "supported": false, "rewardedPlacement": "video",
                   "rewarded": { "outcome": "skipped", "click": true } } })"));
  EXPECT_FLOAT_EQ(b.showSeconds, 2.5f);
  EXPECT_FALSE(b.placementsSupported);
  EXPECT_EQ(b.rewardedPlacement, "video");
  const KindBehaviour& admob = b.of(Network::Admob, AdKind::Interstitial);
  EXPECT_EQ(admob.frames, 0);
  ASSERT_EQ(admob.pattern.size(), 2u);
  // Together with the fill after it, this makes a cycle of 22 loads: 21 failures, then one ad.
  EXPECT_EQ(admob.pattern[0].times, 21);
  EXPECT_EQ(admob.pattern[0].outcome.message, "No fill");
  EXPECT_TRUE(admob.pattern[1].outcome.fill);
  EXPECT_EQ(b.of(Network::EngineAds, AdKind::Rewarded).outcome, ViewOutcome::Skipped);
  EXPECT_TRUE(b.of(Network::EngineAds, AdKind::Rewarded).click);
  EXPECT_TRUE(b.of(Network::Chartboost, AdKind::Rewarded).pattern[0].outcome.fill);  // left out: fills
}

// Each message carries the path to the bad entry, down to the index in a pattern list. A key is
// judged by its place: "supported" is accepted under engineads above but unknown under chartboost.
// A pattern step needs exactly one of fill and fail, so giving both and giving neither end in the
// same error.
TEST(AdBehaviour, MalformedEntriesNameWhereAndWhat) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"([])", "networks: expected an object"},
      {R"({"adnet": {}})", "networks.adnet: unknown network"},
      {R"({"showSeconds": -1})", "networks.showSeconds: expected a number of seconds"},
      {R"({"admob": {"video": {}}})", "networks.admob.video: unknown key"},
      {R"({"chartboost": {"supported": true}})", "networks.chartboost.supported: unknown key"},
      {R"({"admob": {"banner": {"frames": -2}}})", "networks.admob.banner.frames: expected a whole number"},
      {R"({"admob": {"banner": {"pattern": []}}})",
       "networks.admob.banner.pattern: expected a list of at least one"},
      {R"({"admob": {"banner": {"pattern": ["empty"]}}})",
       "networks.admob.banner.pattern[0]: expected \"fill\""},
      {R"({"admob": {"banner": {"pattern": [{"fail": 3}]}}})",
       "networks.admob.banner.pattern[0].fail: expected a string"},
      {R"({"admob": {"banner": {"pattern": [{"fill": true, "fail": "x"}]}}})", "give either"},
      {R"({"admob": {"banner": {"pattern": [{"times": 2}]}}})", "give either"},
      {R"({"admob": {"banner": {"pattern": [{"fail": "x", "times": 0}]}}})",
       "times: expected a whole number from 1"},
      {R"({"facebook": {"rewarded": {"outcome": "watched"}}})",
       "networks.facebook.rewarded.outcome: expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      AdBehaviour::fromJson(nlohmann::json::parse(c.json));
      // Reached only when the parse accepts bad input; without it such a case would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      // Matches a part of the message, so a case may list just the path or just the wording that
      // matters to it.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

}  // namespace
