// The mode screen's progress texts, its carousel gating and its buttons.
#include "game/frontend/ModeSelection.h"

#include "game/core/Keys.h"
#include "game/frontend/CreateProfile.h"
#include "platform/engine/Saturate.h"

namespace game {

using frontend::playSound;

// Shows mission progress and lets the player choose a mode, with the swipe carousel deciding which
// button responds. Progress is read once on creation, whereas currency and button gating are
// renewed on every update. The gating takes the page counter from the CreateProfile component on
// "ProfileScreen" and remembers in isfirst whether an outer page has been visited. Choosing an
// episode stores Mode and then opens the level screen, which reads it to pick its view.
void ModeSelection::onCreate() { ShowMissionStatus(); }

// The number of the next mission to play, out of each mode's total.
void ModeSelection::ShowMissionStatus() {
  const engine::Settings& s = engine().settings();
  // The counters hold completed missions, so one is added: 4 completed shows "5/15". The
  // saturating addition keeps a counter at the integer limit from overflowing.
  auto next = [&](const char* key) { return std::to_string(engine::saturatingAdd(s.getInt(key), 1)); };
  frontend::showText(Mission1, next(keys::LevelInfo) + "/15");
  frontend::showText(Mission2, next(keys::Level1Info) + "/15");
  frontend::showText(Mission3, next(keys::levelIndex) + "/25");
}

void ModeSelection::onUpdate() {
  frontend::showCurrency(engine(), CoinsText);
  // The carousel is looked up on every update, so it may appear after this screen does. Currency
  // is written first and keeps working without it.
  engine::SceneObject* screen = engine().find("ProfileScreen");
  CreateProfile* pages = screen ? screen->get<CreateProfile>() : nullptr;
  if (!pages) {
    // The flag limits the message to one per component instead of one per update. It is never
    // cleared, so a carousel that disappears later is not reported again.
    if (!toldNoCarousel_)
      engine().log().info(
          "ModeSelection: no swipe pages on \"ProfileScreen\"; the mode buttons stay as they are");
    toldNoCarousel_ = true;
    return;
  }
  gateButtons(pages->pageCount);
}

// Counters 0 to 3 enable one entry; entry 2 is never enabled, and other counters change nothing.
void ModeSelection::gateButtons(int pageCount) {
  // The range check stands before the reset below, so an unexpected counter keeps the previous
  // button state instead of disabling everything.
  if (pageCount < 0 || pageCount > 3) return;
  for (const auto& b : Buttons) frontend::setPressable(b, false);
  int entry = 0;
  switch (pageCount) {
    case 0:
      entry = 0;
      isfirst = true;
      break;
    case 1:
      // With isfirst still false, counter 1 enables entry 0. After counter 0 or 2 has been seen it
      // enables entry 1.
      entry = isfirst ? 1 : 0;
      break;
    case 2:
      // The entry is chosen before isfirst is set. If the carousel starts at counter 2 with
      // isfirst false, this call enables entry 0 and the next one entry 1.
      entry = isfirst ? 1 : 0;
      isfirst = true;
      break;
    default:
      entry = 3;
      break;
  }
  // With a shorter Buttons list the chosen entry may not exist, and then all buttons stay
  // disabled.
  if (static_cast<std::size_t>(entry) < Buttons.size())
    frontend::setPressable(Buttons[static_cast<std::size_t>(entry)], true);
}

void ModeSelection::chooseEpisode(int mode) {
  playSound(&SoundManager::PlayOpenSound);
  // Mode must be stored before the scene change, because the level screen reads it when it is
  // created.
  engine().settings().setInt(keys::Mode, mode);
  engine().log().info(std::to_string(mode));
  frontend::goToScene(engine(), "LevelSelection");
}

void ModeSelection::mode1() { chooseEpisode(1); }
void ModeSelection::mode2() { chooseEpisode(2); }

// Goes straight to its scene without writing Mode, so the last chosen episode stays stored.
void ModeSelection::Mode3() {
  playSound(&SoundManager::PlayOpenSound);
  engine().log().info("Sniper Mode");
  frontend::goToScene(engine(), "gunSelection");
}

void ModeSelection::GunSelcetion() {
  playSound(&SoundManager::PlayOpenSound);
  frontend::goToScene(engine(), "GunSelection");
}

void ModeSelection::MainMenu() {
  playSound(&SoundManager::OnButtonPressedSound);
  frontend::goToScene(engine(), "MainMenu");
}

void ModeSelection::ShowPrivacypolicy() {
  playSound(&SoundManager::PlayBackNextClick);
  frontend::openNamedLink(engine(), "privacy1");
}

void ModeSelection::describe(engine::Describe<ModeSelection>& d) {
  using M = ModeSelection;
  describeSoundSwitch(d);
  d.field("Buttons", &M::Buttons)
      .field("CoinsText", &M::CoinsText)
      .field("Mission1", &M::Mission1)
      .field("Mission2", &M::Mission2)
      .field("Mission3", &M::Mission3)
      .field("isfirst", &M::isfirst)
      .op("mode1", &M::mode1)
      .op("mode2", &M::mode2)
      .op("Mode3", &M::Mode3)
      .op("GunSelcetion", &M::GunSelcetion)
      .op("MainMenu", &M::MainMenu)
      .op("ShowPrivacypolicy", &M::ShowPrivacypolicy)
      .op("ShowMissionStatus", &M::ShowMissionStatus);
}

}  // namespace game
