// content/ads.json: with the shipped file a script shows a rewarded video through the service's
// registered operation; sequences read by name or number; malformed files name the file and the entry.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/ads/AdContent.h"
#include "game/ads/AdManager.h"
#include "game/ads/RegisterAds.h"
#include "platform/engine/AppConfig.h"
#include "platform/script/ScriptRunner.h"
#include "support/DeepJson.h"
#include "support/Harness.h"
#include "support/TempDir.h"

using namespace game;

namespace {

TEST(AdContent, AScriptShowsTheShippedRewardedSequence) {
  harness::Harness h;
  registerAds(h.engine().registry());
  // The services must be added before the AdManager is created, because the new component starts
  // with the sequences read from the content folder.
  addAdServices(h.engine(), engine::defaultContentDir());
  // The script below asks for sequence 3, the fourth one, so with fewer than four the rest of the
  // test would have no meaning.
  ASSERT_GE(h.engine().createObject("AdManager").add<AdManager>().adSequences.size(), 4u);
  std::ostringstream err;
  ASSERT_EQ(script::runScript(h.engine(), "wait 3", err), 0) << err.str();  // the Facebook ads have loaded
  // Taken after the wait, so the lines logged while the networks were loading stay out of the
  // comparison below.
  std::size_t mark = h.log().size();
  EXPECT_EQ(script::runScript(h.engine(), R"(
      call AdManager AdManager.ShowSequence 3
      expect log FACEBOOKREWARDEDVIDEO
      wait 3.1
      expect log Rewarded video ad did close.
    )",
                              err),
            0)
      << err.str();
  std::vector<std::string> lines(h.log().begin() + static_cast<std::ptrdiff_t>(mark), h.log().end());
  // The rotation's lines, then the show and the close.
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
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before loadAdContent opens the file.
  std::ofstream(dir / "ads.json") << R"({"AdManager": {"adSequences": [
      {"adSequence": ["CHARTBOOST", 2, "EMPTY"], "failOver": "FACEBOOKREWARDEDVIDEO", "skipFirst": false}]}})";
  AdSettings s = loadAdContent(dir / "ads.json").settings;
  ASSERT_EQ(s.adSequences.size(), 1u);
  const AdSequence& seq = s.adSequences[0];
  EXPECT_EQ(seq.adSequence,
            (std::vector<AdNetwork>{AdNetwork::CHARTBOOST, AdNetwork::ENGINEADS, AdNetwork::EMPTY}));
  EXPECT_EQ(seq.failOver, AdNetwork::FACEBOOKREWARDEDVIDEO);
  EXPECT_FALSE(seq.skipFirst);
  // The text form writes names throughout: the network given as 2 comes back as ENGINEADS, so a
  // file that mixes both forms reads the same once loaded.
  EXPECT_EQ(
      engine::FieldCodec<AdSequence>::text(seq),
      "{adSequence: [CHARTBOOST, ENGINEADS, EMPTY], failOver: FACEBOOKREWARDEDVIDEO, skipFirst: false}");
}

TEST(AdContent, MalformedFilesNameTheFileAndTheEntry) {
  struct Case {
    const char* text;  // null: no file at all
    const char* fault;
  };
  // Several cases are near misses, because names must match to the letter: aSAdmobAppId differs
  // from the real field only in its last letter, and failover from failOver in one capital. Values
  // aren't converted either, so 1 is no boolean and "30" is no number.
  const Case cases[] = {
      {nullptr, "no such file"},
      {"{", "expected a key in quotes"},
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
  // At 100000 levels, a reader that recursed without a limit could run out of stack; the limit of
  // 160 turns this into an ordinary error. The string has to outlive the list of cases, which
  // keeps only a pointer to its characters.
  const std::string deep = harness::deepJson(R"({"networks": )", 100000);
  // The fixed cases are copied into a vector so that the one built at run time can join them.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({deep.c_str(), "nested deeper than 160 levels"});
  harness::TempDir dir;
  const std::filesystem::path file = dir / "ads.json";
  for (const Case& c : all) {
    SCOPED_TRACE(c.fault);
    // Removing the file first keeps the cases independent of their order: one with null text finds
    // no file even after another has written one.
    std::filesystem::remove(file);
    if (c.text) std::ofstream(file) << c.text;
    try {
      loadAdContent(file);
      // Reached only if loading returns normally. Without it, a malformed file that was accepted
      // would pass unnoticed, since the checks sit in the catch block.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with the file's path.
      EXPECT_EQ(what.rfind(file.string() + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
    }
  }
}

}  // namespace
