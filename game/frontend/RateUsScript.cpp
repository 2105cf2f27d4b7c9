// The rate-us panel's stars and the two links it offers.
#include "game/frontend/RateUsScript.h"

#include "game/frontend/ScreenActions.h"

namespace game {

using frontend::setShown;

// Turns a tapped star into a rating display and offers either the store page or a feedback mail.
// StarCount is the tapped star's position counted from 0, so the threshold of 3 means four stars.
// Text and buttons switch as opposite pairs, and the links open only when RateUs or SendEmail is
// called.
void RateUsScript::ShowStars(int StarCount) {
  engine().log().info(std::to_string(GoldenStars.size()));
  // All stars are cleared first, so choosing a lower rating after a higher one leaves no extra
  // star lit.
  frontend::setAllShown(GoldenStars, false);
  // The bound is inclusive: StarCount 2 lights entries 0, 1 and 2. A negative value lights none,
  // and a value past the list stops at its end.
  for (int i = 0; i <= StarCount && static_cast<std::size_t>(i) < GoldenStars.size(); ++i)
    setShown(GoldenStars, i, true);
  bool good = StarCount >= 3;
  setShown(GoodText, good);
  setShown(BadText, !good);
  setShown(GoodRatingButton, good);
  setShown(BadRatingButtons, !good);
  // Only the button of the chosen branch is enabled here; the other one's pressable state is left
  // as it was.
  frontend::setPressable(good ? Rateus : Yes, true);
}

void RateUsScript::RateUs() { rateUs = frontend::openStorePage(engine()); }

void RateUsScript::SendEmail() { engine().links().open(frontend::feedbackMailLink(engine())); }

void RateUsScript::describe(engine::Describe<RateUsScript>& d) {
  using R = RateUsScript;
  d.field("GoldenStars", &R::GoldenStars)
      .field("GoodText", &R::GoodText)
      .field("BadText", &R::BadText)
      .field("GoodRatingButton", &R::GoodRatingButton)
      .field("BadRatingButtons", &R::BadRatingButtons)
      .field("Yes", &R::Yes)
      .field("Rateus", &R::Rateus)
      .field("rateUs", &R::rateUs)
      .op("ShowStars", &R::ShowStars)
      .op("RateUs", &R::RateUs)
      .op("SendEmail", &R::SendEmail);
}

}  // namespace game
