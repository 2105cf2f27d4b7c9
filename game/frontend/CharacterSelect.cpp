// The character screen's switch between its two characters.
#include "game/frontend/CharacterSelect.h"

namespace game {

using frontend::playSound;
using frontend::setShown;

// Switches the display between two characters and their stats, refreshing the coins text on each
// update. Both choices go through showCharacter, which takes one flag and derives all four
// visibilities from it. The choice lives only in what is shown: nothing here stores it, so no
// later screen can read it from this code.
void CharacterSelect::onUpdate() { frontend::showCurrency(engine(), CoinsText); }

// The click sounds after the switch.
void CharacterSelect::showCharacter(bool first) {
  setShown(Character1, first);
  setShown(CharStats1, first);
  // The second pair takes the negated flag, so a call hides one character as it shows the other,
  // and repeating a choice leaves the same picture.
  setShown(Chacater2, !first);
  setShown(CharStats2, !first);
  playSound(&SoundManager::OnButtonPressedSound);
}

void CharacterSelect::SelectChar1() { showCharacter(true); }
void CharacterSelect::SelectChar2() { showCharacter(false); }

void CharacterSelect::MainMenu() {
  playSound(&SoundManager::OnButtonPressedSound);
  frontend::goToScene(engine(), "MainMenu");
}

void CharacterSelect::ShowPrivacypolicy() {
  playSound(&SoundManager::PlayBackNextClick);
  frontend::openNamedLink(engine(), "privacy1");
}

void CharacterSelect::describe(engine::Describe<CharacterSelect>& d) {
  using C = CharacterSelect;
  describeSoundSwitch(d);
  d.field("Character1", &C::Character1)
      .field("Chacater2", &C::Chacater2)
      .field("CharStats1", &C::CharStats1)
      .field("CharStats2", &C::CharStats2)
      .field("CoinsText", &C::CoinsText)
      .op("SelectChar1", &C::SelectChar1)
      .op("SelectChar2", &C::SelectChar2)
      .op("MainMenu", &C::MainMenu)
      .op("ShowPrivacypolicy", &C::ShowPrivacypolicy);
}

}  // namespace game
