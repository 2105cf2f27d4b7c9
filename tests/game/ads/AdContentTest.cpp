// content/ads.json: the shipped file drives a rewarded video through the service's registered
// operation; sequences read by name or number; malformed files name the file and the entry.
#include <gtest/gtest.h>

#include <fstream>

#include "game/ads/AdContent.h"
#include "game/ads/AdManager.h"
#include "game/ads/RegisterAds.h"
#include "platform/engine/AppConfig.h"
#include "support/Harness.h"
#include "support/TempDir.h"

using namespace game;

namespace {

TEST(AdContent, ShippedContentShowsTheRewardedSequenceThroughItsOperation) {
  harness::Harness h;
  engine::Registry& registry = h.engine().registry();
  registerAds(registry);
  adsdk::AdNetworks& net = addAdServices(h.engine(), engine::defaultContentDir());
  engine::SceneObject& object = h.engine().createObject("AdManager");
  ASSERT_GE(object.add<AdManager>().adSequences.size(), 4u);
  h.advance(3);

  const engine::OpInfo* op = registry.find("AdManager")->op("ShowSequence");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->arg, engine::ArgKind::Int);
  std::size_t mark = h.log().size();
  EXPECT_EQ(registry.send(object, "ShowSequence", 3), 1);
  h.advance(net.behaviour().showSeconds + 0.1);
  std::vector<std::string> lines(h.log().begin() + static_cast<std::ptrdiff_t>(mark), h.log().end());
  std::vector<std::string> expected{"1",
                                    "FACEBOOKREWARDEDVIDEO",
                                    "Ad on screen: facebook rewarded",
                                    "RewardedVideo ad logged impression.",
                                    "Ad closed: facebook rewarded",
                                    "Rewarded video ad validated by server",
                                    "Rewarded video ad did close."};
  EXPECT_EQ(lines, expected);
}

TEST(AdContent, SequencesNameTheirNetworksByNameOrNumber) {
  harness::TempDir dir;
  std::ofstream(dir / "ads.json") << R"({"AdManager": {"adSequences": [
      {"adSequence": ["CHARTBOOST", 2, "EMPTY"], "failOver": "FACEBOOKREWARDEDVIDEO", "skipFirst": false}]}})";
  AdSettings s = loadAdContent(dir / "ads.json").settings;
  ASSERT_EQ(s.adSequences.size(), 1u);
  const AdSequence& seq = s.adSequences[0];
  EXPECT_EQ(seq.adSequence,
            (std::vector<AdNetwork>{AdNetwork::CHARTBOOST, AdNetwork::ENGINEADS, AdNetwork::EMPTY}));
  EXPECT_EQ(seq.failOver, AdNetwork::FACEBOOKREWARDEDVIDEO);
  EXPECT_FALSE(seq.skipFirst);
  EXPECT_EQ(
      engine::FieldCodec<AdSequence>::text(seq),
      "{adSequence: [CHARTBOOST, ENGINEADS, EMPTY], failOver: FACEBOOKREWARDEDVIDEO, skipFirst: false}");
}

TEST(AdContent, MalformedFilesNameTheFileAndTheEntry) {
  struct Case {
    const char* text;  // null: no file at all
    const char* fault;
  };
  const Case cases[] = {
      {nullptr, "cannot be read"},
      {"{", "parse error"},
      {R"({"adverts": {}})", "'adverts': unknown section"},
      {R"({"AdManager": []})", "'AdManager' is not an object"},
      {R"({"AdManager": {"aSAdmobAppId": "x"}})", "AdManager.aSAdmobAppId: unknown field"},
      {R"({"AdManager": {"isRewardedUsed": 1}})", "AdManager.isRewardedUsed: expected true or false"},
      {R"({"AdManager": {"adSequences": [{"adSequence": ["ADMOB"]}]}})",
       "AdManager.adSequences: unknown ad network 'ADMOB'"},
      {R"({"AdManager": {"adSequences": [{"failover": "EMPTY"}]}})",
       "unknown key 'failover' in an ad sequence"},
      {R"({"networks": {"admob": {"banner": {"frames": "30"}}}})", "networks.admob.banner.frames: expected"},
  };
  harness::TempDir dir;
  const std::filesystem::path file = dir / "ads.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::filesystem::remove(file);
    if (c.text) std::ofstream(file) << c.text;
    try {
      loadAdContent(file);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      std::string what = e.what();
      EXPECT_EQ(what.rfind(file.string() + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
    }
  }
}

}  // namespace
