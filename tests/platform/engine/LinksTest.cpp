// Which links may leave the game, and that a refused one is logged without its contents.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

using namespace engine;

namespace {

// Each test builds a Links over a Log, passes addresses to open() and compares its answer with
// what the opener callback received and what was logged. The text before the first colon picks the
// rule, whatever its case: web and mail schemes pass, and so does one store scheme, which
// setStoreScheme() may replace. Mail links are trimmed on the way to the opener. A refusal logs
// the scheme alone, so paths and passwords stay out of the log.
TEST(Links, OnlyWebMailAndStoreLinksReachTheOpener) {
  struct Case {
    std::string url;
    bool opens;
    std::string refusal;  // the log line when refused
  };
  const Case cases[] = {
      {"https://first-maker.example.com/privacy", true, ""},
      {"http://first-maker.example.com", true, ""},
      {"HTTPS://FIRST-MAKER.EXAMPLE.COM", true, ""},
      {"mailto:feedback@example.com?subject=Hi", true, ""},
      {"market://details?id=com.studio.game", true, ""},
      {"file:///home/ann/secret-token", false, "Refused to open link with scheme not allowed: file"},
      {"javascript:alert(document.cookie)", false,
       "Refused to open link with scheme not allowed: javascript"},
      {"intent://scan#Intent;end", false, "Refused to open link with scheme not allowed: intent"},
      {"ftp://files.example.com", false, "Refused to open link with scheme not allowed: ftp"},
      {"shop://details?id=x", false, "Refused to open link with scheme not allowed: shop"},
      {"first-maker.example.com/games", false, "Refused to open link without a scheme"},
      {"user:pass@example.com/secret", false, "Refused to open link with scheme not allowed: user"},
      {"://example.com", false, "Refused to open link without a scheme"},
      {"", false, "Refused to open link without a scheme"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Log log;
    Links links(log);
    std::vector<std::string> handed;
    links.setOpener([&](const std::string& url) { handed.push_back(url); });
    EXPECT_EQ(links.open(c.url), c.opens);
    // opened() keeps refused addresses too, so it is the opener's own list that shows what left
    // the game.
    EXPECT_EQ(std::vector<std::string>(links.opened().begin(), links.opened().end()), std::vector<std::string>{c.url});
    EXPECT_EQ(handed, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    EXPECT_EQ(std::vector<std::string>(log.lines().begin(), log.lines().end()), c.opens ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
  }
}

TEST(Links, TheStoreSchemeIsOneOfTheStoresAndNothingElse) {
  Log log;
  Links links(log);
  links.setStoreScheme("itms-apps");
  EXPECT_TRUE(links.open("itms-apps://details?id=x"));
  EXPECT_FALSE(links.open("market://details?id=x"));
  // https passes as a web link but can't be the store scheme.
  links.setStoreScheme("https");
  EXPECT_TRUE(log.contains("Refused the store scheme https"));
  for (const char* scheme : {"file", "javascript", "data", "shop", "market:evil"}) {
    SCOPED_TRACE(scheme);
    links.setStoreScheme(scheme);
    EXPECT_TRUE(log.contains(std::string("Refused the store scheme ") + scheme));
    EXPECT_FALSE(links.open(std::string(scheme) + ":///etc/passwd"));
    // A refused scheme leaves the earlier one in force, so itms-apps still opens.
    EXPECT_TRUE(links.open("itms-apps://details?id=x"));
  }
}

TEST(Links, MailLinksCarryOnlyTheirSubjectAndBody) {
  struct Case {
    std::string url, handed;
    bool dropped;
  };
  // Field names match in either case and keep their spelling. When attach goes from the front,
  // subject moves up behind the question mark.
  const Case cases[] = {
      {"mailto:a@example.com", "mailto:a@example.com", false},
      {"mailto:a@example.com?subject=Hi&body=Text", "mailto:a@example.com?subject=Hi&body=Text", false},
      {"mailto:a@example.com?attach=/home/ann/.ssh/id_rsa&subject=Hi", "mailto:a@example.com?subject=Hi", true},
      {"MAILTO:a@example.com?Body=x&cc=b@example.com&BCC=c@example.com&Attachment=f", "MAILTO:a@example.com?Body=x",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Log log;
    Links links(log);
    std::string handed;
    links.setOpener([&](const std::string& url) { handed = url; });
    EXPECT_TRUE(links.open(c.url));
    EXPECT_EQ(handed, c.handed);
    EXPECT_EQ(log.contains("Mail link opened without its fields other than subject and body"), c.dropped);
  }
}

}  // namespace
