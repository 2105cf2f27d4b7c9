// The sniper menu's panels, name, rating and the way back to the mode screen.
#include "game/sniper/menuManager.h"

#include "game/core/Keys.h"
#include "game/frontend/ScreenActions.h"
#include "game/sniper/HubRewards.h"
#include "game/sniper/gameManager.h"

namespace game {

using frontend::playSound;
using frontend::setShown;

// Runs the sniper menu: the page the hub opens on, the player's name, the star rating and the
// buttons that leave, open links or pay for a video. onCreate picks the opening page from two
// class-wide requests, nextLevel and gameManager::gunRifle, which outlive a scene load and are
// cleared once read. It then starts a timed routine that lifts the loading cover. Saved names pass
// through the settings, and onUpdate keeps the currency text current.
int menuManager::nextLevel = 0;

void menuManager::onCreate() {
  // A mission frozen on its result panel is left through here.
  engine().time().timeScale = 1;
  if (nextLevel != 0) {
    setShown(loadingScreen, false);
    setShown(menuPanel, false);
    setShown(levelManager, true);
    // Cleared once honoured, so the next ordinary visit opens behind the loading cover again.
    nextLevel = 0;
  } else {
    setShown(loadingScreen, true);
  }
  setShown(namePanel, false);
  // eneterName sets this flag when it stores a name. Until then the label keeps the text it came
  // with.
  if (engine().settings().getInt(keys::namePanel) != 0)
    frontend::showText(playerName, engine().settings().getString(keys::playerName));
  // Tested after nextLevel, so the armoury wins when both requests are set: the mission list shown
  // above is hidden again.
  if (gameManager::gunRifle == 1) {
    gameManager::gunRifle = 0;
    setShown(levelManager, false);
    setShown(menuPanel, false);
  }
  startRoutine("loading", loading());
}

engine::Routine menuManager::loading() {
  // A fixed wait, not tied to any load. After a nextLevel visit the cover is already hidden and
  // the routine changes nothing on screen.
  co_await engine::seconds(5);
  engine().log().info("is it run?");
  setShown(loadingScreen, false);
}

void menuManager::onUpdate() { frontend::showCurrency(engine(), InGameCurreny); }

void menuManager::openNamePanel() { setShown(namePanel, true); }

void menuManager::eneterName() {
  engine::Settings& s = engine().settings();
  // Without an input field an empty name is stored.
  s.setString(keys::playerName, nameInputFeild ? nameInputFeild->text : std::string());
  frontend::showText(playerName, s.getString(keys::playerName));
  setShown(namePanel, false);
  // Without this flag onCreate would not show the stored name on the next visit.
  s.setInt(keys::namePanel, 1);
}

void menuManager::menuPanelFalse() { setShown(menuPanel, false); }

void menuManager::menuPanelTrue() {
  playSound(&SoundManager::OnButtonPressedSound);
  frontend::goToScene(engine(), "ModeSelection");
}

void menuManager::levelManagerTrue() {
  playSound(&SoundManager::PlayOpenSound);
  setShown(levelManager, true);
}

void menuManager::levelManagerFalse() {
  playSound(&SoundManager::OnButtonPressedSound);
  setShown(levelManager, false);
}

void menuManager::openRateUsPanel() { setShown(rateUsPanel, true); }
void menuManager::closeRateUsPanel() { setShown(rateUsPanel, false); }

void menuManager::rateUsButton(int index) {
  // The index counts from 0, so 3 and 4, the fourth and fifth stars, lead to the good panel, and 0
  // to 2 to the bad one.
  bool good = index > 2;
  setShown(goodPanel, good);
  setShown(badPanel, !good);
  // Clears the stars of an earlier rating, so going from five down to two leaves only two lit.
  frontend::setAllShown(buttonsBad, false);
  frontend::setAllShown(buttonsGood, false);
  // Lights every star up to the chosen one: index 3 lights 0 to 3. Both rows are set alike, since
  // each panel has its own row and only one panel shows.
  for (int i = 0; i <= index && i < 5; ++i) {
    setShown(buttonsBad, i, true);
    setShown(buttonsGood, i, true);
  }
}

void menuManager::SendEmail() { engine().links().open(frontend::feedbackMailLink(engine())); }

void menuManager::openLink(const std::string& link) { engine().links().open(link); }

void menuManager::exitPanelTrue() { setShown(exitPanel, true); }
void menuManager::exitPanelFalse() { setShown(exitPanel, false); }
void menuManager::gameExit() { engine().quit(); }

void menuManager::ShowRewardedVideo() { watchVideoForCash(*this, videoCashReward); }

void menuManager::describe(engine::Describe<menuManager>& d) {
  using M = menuManager;
  d.field("InGameCurreny", &M::InGameCurreny)
      .field("menuPanel", &M::menuPanel)
      .field("levelManager", &M::levelManager)
      .field("namePanel", &M::namePanel)
      .field("playerName", &M::playerName)
      .field("nameInputFeild", &M::nameInputFeild)
      .field("loadingScreen", &M::loadingScreen)
      .field("goodPanel", &M::goodPanel)
      .field("badPanel", &M::badPanel)
      .field("buttonsGood", &M::buttonsGood)
      .field("buttonsBad", &M::buttonsBad)
      .field("rateUsPanel", &M::rateUsPanel)
      .field("exitPanel", &M::exitPanel)
      .field("videoCashReward", &M::videoCashReward)
      .op("openNamePanel", &M::openNamePanel)
      .op("eneterName", &M::eneterName)
      .op("menuPanelFalse", &M::menuPanelFalse)
      .op("menuPanelTrue", &M::menuPanelTrue)
      .op("levelManagerTrue", &M::levelManagerTrue)
      .op("levelManagerFalse", &M::levelManagerFalse)
      .op("openRateUsPanel", &M::openRateUsPanel)
      .op("closeRateUsPanel", &M::closeRateUsPanel)
      .op("rateUsButton", &M::rateUsButton)
      .op("SendEmail", &M::SendEmail)
      .op("openLink", &M::openLink)
      .op("exitPanelTrue", &M::exitPanelTrue)
      .op("exitPanelFalse", &M::exitPanelFalse)
      .op("gameExit", &M::gameExit)
      .op("ShowRewardedVideo", &M::ShowRewardedVideo);
}

}  // namespace game
