// The main menu's start-up, its buttons and its pop-ups.
#include "game/frontend/MainMenuScript.h"

#include "game/core/Keys.h"
#include "game/core/Volume.h"
#include "platform/touch/TouchControls.h"

namespace game {

using frontend::playSound;
using frontend::setShown;

// Runs the main menu, from its start-up to the buttons that lead to the other screens. Creation
// restores normal time and a usable cursor, starts the background sound, reports the visit and
// fills in the settings of a fresh installation. After that each update copies the stored currency
// to its label, so a changed balance appears without a separate refresh. Most buttons play a sound
// and then change scene, open a link or toggle a pop-up. The exit and black market pop-ups share
// the Character object, which is hidden while they open and shown again when they close.
void MainMenuScript::onCreate() {
  engine().time().timeScale = 1;
  // Coming back from a paused mission must leave a cursor the player can use.
  if (auto* controls = touch::controls(engine())) {
    controls->setCursorVisible(true);
    controls->setCursorLocked(false);
  }
  playSound(&SoundManager::PlayBgSound);
  engine().analytics().event("MainMenu");
  writeFirstStartValues();
}

// Once per installation, in this order.
void MainMenuScript::writeFirstStartValues() {
  engine::Settings& s = engine().settings();
  if (s.getInt(keys::IsforFirsttime) != 0) return;
  // The flag is set before the values it guards. A new default added below reaches only
  // installations where the flag is still zero.
  s.setInt(keys::IsforFirsttime, 1);
  s.setInt(keys::levelNumber, 5);
  s.setInt(keys::CurrencyMaker, 10);
  s.setInt(keys::SelectedGunIndex, 2);
  s.setInt(keys::GameCurrency, 500);
}

void MainMenuScript::onUpdate() { frontend::showCurrency(engine(), InGameCurreny); }

void MainMenuScript::Play() {
  playSound(&SoundManager::PlayOrStartClickSound);
  frontend::goToScene(engine(), "ModeSelection");
  // Every press of Play replaces the stored gun index with 15, including the 2 written at first
  // start. WeaponSelection leaves the index alone.
  engine().settings().setInt(keys::SelectedGunIndex, 15);
}

void MainMenuScript::WeaponSelection() {
  playSound(&SoundManager::PlayMainmenuClick);
  frontend::goToScene(engine(), "GunStore");
}

void MainMenuScript::Store() {
  playSound(&SoundManager::PlayMainmenuClick);
  frontend::goToScene(engine(), "GunSelection");
}

void MainMenuScript::Characterselection() {
  playSound(&SoundManager::PlayMainmenuClick);
  frontend::goToScene(engine(), "CharacterSelection");
}

void MainMenuScript::ShowCustomization() {
  playSound(&SoundManager::PlayOpenSound);
  frontend::goToScene(engine(), "CharacterSelect");
}

void MainMenuScript::RateUs() {
  playSound(&SoundManager::PlayOpenSound);
  // Opening the page also yields its full link, which stays readable in the rateUs field.
  rateUs = frontend::openStorePage(engine());
}

void MainMenuScript::MoreGames() {
  playSound(&SoundManager::PlayOpenSound);
  frontend::openNamedLink(engine(), "developer1");
}

void MainMenuScript::Prvacypolicy() {
  playSound(&SoundManager::PlayOpenSound);
  frontend::openNamedLink(engine(), "privacy2");
}

void MainMenuScript::ShowPrivacypolicy() {
  playSound(&SoundManager::PlayBackNextClick);
  frontend::openNamedLink(engine(), "privacy1");
}

// The volume sliders call this after storing their value: the new levels are heard at once.
void MainMenuScript::ApplyVolume() {
  // The volumes are applied before the background sound is requested again, so the request follows
  // the new levels.
  applySoundVolume(engine());
  playSound(&SoundManager::PlayBgSound);
}

void MainMenuScript::ShowSettings() {
  playSound(&SoundManager::PlayBackNextClick);
  setShown(SettingsPopUp, true);
}

void MainMenuScript::Close() {
  playSound(&SoundManager::PlayMainmenuClick);
  setShown(SettingsPopUp, false);
}

// Hides Character before showing the exit question. exitNo undoes both changes, so an object added
// to one of these methods belongs in the other as well.
void MainMenuScript::OnExit() {
  playSound(&SoundManager::PlayOpenSound);
  setShown(Character, false);
  setShown(ExitopopUp, true);
}

// Confirms the exit question by quitting directly. The pop-up is not closed and no setting is
// written here.
void MainMenuScript::exitYes() {
  playSound(&SoundManager::PlayOpenSound);
  engine().quit();
}

void MainMenuScript::exitNo() {
  playSound(&SoundManager::OnButtonPressedSound);
  setShown(Character, true);
  setShown(ExitopopUp, false);
}

void MainMenuScript::QuitGame() {
  playSound(&SoundManager::PlayBackNextClick);
  engine().quit();
}

// Uses the same exchange with Character as the exit question, but plays no sound on opening.
// CloseBalckMarket reverses it and does play one.
void MainMenuScript::ShowBlackMarket() {
  setShown(BlackMarket, true);
  setShown(Character, false);
}

void MainMenuScript::CloseBalckMarket() {
  playSound(&SoundManager::OnButtonPressedSound);
  setShown(BlackMarket, false);
  setShown(Character, true);
}

// The page number becomes part of the link name, so page 3 opens the link named "promo3". The six
// icon methods in the class pass 1 to 6, and each of those names needs an entry among the
// application's links.
void MainMenuScript::openPromo(int page) {
  playSound(&SoundManager::OnButtonPressedSound);
  frontend::openNamedLink(engine(), "promo" + std::to_string(page));
}

void MainMenuScript::describe(engine::Describe<MainMenuScript>& d) {
  using M = MainMenuScript;
  // Registers the inherited sound switches first, then this menu's own fields and operations.
  // openPromo and writeFirstStartValues are not registered, so they are reached only through other
  // methods.
  describeSoundSwitch(d);
  d.field("Character", &M::Character)
      .field("BlackMarket", &M::BlackMarket)
      .field("SettingsPopUp", &M::SettingsPopUp)
      .field("ExitopopUp", &M::ExitopopUp)
      .field("InGameCurreny", &M::InGameCurreny)
      .field("rateUs", &M::rateUs)
      .op("Play", &M::Play)
      .op("WeaponSelection", &M::WeaponSelection)
      .op("Store", &M::Store)
      .op("Characterselection", &M::Characterselection)
      .op("ShowCustomization", &M::ShowCustomization)
      .op("RateUs", &M::RateUs)
      .op("MoreGames", &M::MoreGames)
      .op("Prvacypolicy", &M::Prvacypolicy)
      .op("ShowPrivacypolicy", &M::ShowPrivacypolicy)
      .op("ShowSettings", &M::ShowSettings)
      .op("ApplyVolume", &M::ApplyVolume)
      .op("Close", &M::Close)
      .op("OnExit", &M::OnExit)
      .op("exitYes", &M::exitYes)
      .op("exitNo", &M::exitNo)
      .op("QuitGame", &M::QuitGame)
      .op("ShowBlackMarket", &M::ShowBlackMarket)
      .op("CloseBalckMarket", &M::CloseBalckMarket)
      .op("ICon1", &M::ICon1)
      .op("Icon2", &M::Icon2)
      .op("Icon3", &M::Icon3)
      .op("Icon4", &M::Icon4)
      .op("Icon5", &M::Icon5)
      .op("Icon6", &M::Icon6);
}

}  // namespace game
