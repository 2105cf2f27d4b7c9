// The shipped app.json, and the errors a malformed one gives.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/AppConfig.h"
#include "platform/engine/Log.h"
#include "support/DeepJson.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Puts each link of the shipped file through Links::open, so an entry with a scheme that Links
// refuses fails here under its own name.
TEST(AppConfig, ShippedLinksAreAllOpenable) {
  AppInfo info = loadAppInfo(defaultContentDir() / "app.json");
  EXPECT_EQ(info.identifier, "com.studio.commandosniper");
  EXPECT_EQ(info.productName, "Commando Sniper Strike");
  ASSERT_EQ(info.links.size(), 12u);
  EXPECT_EQ(info.link("store"), "market://details?id=");

  Log log;
  Links links(log);
  links.setStoreScheme(info.storeScheme);
  for (const auto& [name, url] : info.links) {
    // The feedback entry is a mail address; the game builds the mailto: link from it.
    std::string link = name == "feedback" ? "mailto:" + url : name == "store" ? url + info.identifier : url;
    EXPECT_TRUE(links.open(link)) << name;
  }
  // An unknown name gives empty text, not an exception.
  EXPECT_EQ(info.link("no such link"), "");
}

TEST(AppConfig, MalformedFilesNameTheFileAndTheFault) {
  struct Case {
    std::string text;
    std::string fault;
  };
  // Each text has one fault, and the other fields are filled in so that no earlier check hides it.
  // A one-part identifier such as "i" gets past the identifier check, while empty parts and
  // slashes do not.
  const Case cases[] = {
      {R"({"productName": "P"})", "'identifier' is missing"},
      {R"({"identifier": 5, "productName": "P"})", "'identifier' is not text"},
      {R"({"identifier": "i", "productName": "P", "links": []})", "'links' is not an object"},
      {R"({"identifier": "i", "productName": "P", "links": {"store": 1}})", "link 'store' is not text"},
      {R"(["identifier"])", "the top level is not an object"},
      {"{", "expected a key in quotes"},
      {harness::deepJson(R"({"identifier": "i", "productName": "P", "links": )", 100000),
       "nested deeper than 160 levels"},
      {R"({"identifier": "../../.ssh", "productName": "P"})", "'identifier' must be a reverse-domain name"},
      {R"({"identifier": "com..studio", "productName": "P"})", "'identifier' must be a reverse-domain name"},
      {R"({"identifier": "com/studio", "productName": "P"})", "'identifier' must be a reverse-domain name"},
      {R"({"identifier": ".", "productName": "P"})", "'identifier' must be a reverse-domain name"},
      {R"({"identifier": "i", "productName": "P", "storeScheme": "file"})",
       "'storeScheme' must be a store's scheme"},
      {R"({"identifier": "i", "productName": "P", "storeScheme": "https"})",
       "'storeScheme' must be a store's scheme"},
      {R"({"identifier": "i", "productName": "P", "storeScheme": "javascript"})",
       "'storeScheme' must be a store's scheme"},
  };
  harness::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. Opening it again truncates what the previous case wrote.
    std::ofstream(dir / "app.json") << c.text;
    try {
      loadAppInfo(dir / "app.json");
      // Reached only when nothing was thrown. ADD_FAILURE does not end the test, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      std::string message = e.what();
      // rfind with position 0 can match only at the start, so this requires the full path and a
      // colon to come first in the message.
      EXPECT_EQ(message.rfind((dir / "app.json").string() + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
  }
  EXPECT_THROW(loadAppInfo(dir / "missing.json"), std::runtime_error);
  // Digits, hyphens and underscores are allowed within the parts.
  EXPECT_TRUE(isAppIdentifier("com.studio-2.commando_sniper"));
}

}  // namespace
