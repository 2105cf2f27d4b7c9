// The front end's link building: URL escaping with "%20" for spaces, and the feedback mail.
#include <gtest/gtest.h>

#include "game/frontend/ScreenActions.h"
#include "support/Harness.h"

using game::frontend::MyEscapeURL;

TEST(MyEscapeURL, SpacesBecomePercentTwentyAndNothingElseCanChangeTheLink) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"Commando Sniper", "Commando%20Sniper"},
      {"a  b", "a%20%20b"},
      {"1+1", "1%2B1"},  // a plus of the text is not a space
      {"Q&A?x=1#top", "Q%26A%3Fx%3D1%23top"},
      {"safe-_.~", "safe-_.~"},
      {"caf\xc3\xa9", "caf%C3%A9"},
  };
  for (auto [text, escaped] : cases) EXPECT_EQ(MyEscapeURL(text), escaped) << text;
}

TEST(FeedbackMail, CarriesTheProductNameAsSubjectAndAnEmptyBody) {
  harness::Harness h;
  h.engine().app().links = {{"feedback", "team@example.com"}};
  h.engine().app().productName = "Sniper & Co";
  EXPECT_EQ(game::frontend::feedbackMailLink(h.engine()),
            "mailto:team@example.com?subject=Sniper%20%26%20Co&body=");
  h.engine().app().productName.clear();
  EXPECT_EQ(game::frontend::feedbackMailLink(h.engine()), "mailto:team@example.com?subject=&body=");
}
