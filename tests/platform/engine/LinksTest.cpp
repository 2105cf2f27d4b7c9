// Which links may leave the game, and that a refused one is logged without its contents.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

using namespace engine;

namespace {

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
    EXPECT_EQ(links.opened(), std::vector<std::string>{c.url});
    EXPECT_EQ(handed, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    EXPECT_EQ(log.lines(), c.opens ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
  }
}

TEST(Links, TheStoreSchemeIsTheConfiguredOne) {
  Log log;
  Links links(log);
  links.setStoreScheme("shop");
  EXPECT_TRUE(links.open("shop://details?id=x"));
  EXPECT_FALSE(links.open("market://details?id=x"));
}

}  // namespace
