// The gun store's browsing, tabs and the background load of the mission map.
#include "game/frontend/GunSelection.h"

#include "game/core/Keys.h"

namespace game {

using frontend::playSound;
using frontend::setShown;

namespace {
// The store's guns go to weapon slots 15 (gun 0) to 24 (gun 9).
constexpr int kFirstSlot = 15;

std::string mapOfMode(int mode) {
  if (mode == 1) return "Smokefactory";
  if (mode == 2) return "DustIndia";
  // An empty name tells GoTOGameplay that there is nothing to load.
  return {};
}
}  // namespace

int GunSelection::slotOf(int gun) { return kFirstSlot + gun; }

void GunSelection::onCreate() {
  // Slot 15 is stored at once, so going on without browsing carries gun 0.
  engine().settings().setInt(keys::SelectedGunIndex, slotOf(0));
  engine().time().timeScale = 1;
}

void GunSelection::onUpdate() { frontend::showCurrency(engine(), InGameCurreny); }

void GunSelection::showOnly(int gun, bool withName) {
  // The glow list sets the count for all four lists, so they must run in parallel, one entry per
  // gun.
  for (std::size_t i = 0; i < GunGlows.size(); ++i) {
    // The loop takes the lists by address, which avoids copying their references for every gun.
    for (const auto* list : {&GunGlows, &GunStats, &GunSNames, &GunModels})
      setShown(*list, static_cast<long long>(i), false);
  }
  setShown(GunGlows, gun, true);
  setShown(GunStats, gun, true);
  // The names were all hidden above, so without this flag no name is left on screen.
  if (withName) setShown(GunSNames, gun, true);
  setShown(GunModels, gun, true);
}

void GunSelection::NextChar(int gun) {
  // Noted before the ownership check, so it names the gun in view even if that gun isn't owned.
  BuyGunIndex = gun;
  playSound(&SoundManager::playGunselectionSound);
  showOnly(gun, true);
  if (gun == 0) {
    // Gun 0 is the slot written when the store opened; browsing back to it keeps the last gun taken.
    setShown(Nextbutton, true);
  } else if (gun >= 1 && gun <= 9) {
    bool owned = frontend::gunOwned(engine().settings(), gun);
    setShown(Nextbutton, owned);
    // A gun that isn't owned hides the next button and leaves the last stored slot in place.
    if (owned) engine().settings().setInt(keys::SelectedGunIndex, slotOf(gun));
  }
}

void GunSelection::showTabs(std::initializer_list<int> pistols, std::initializer_list<int> rifleParts,
                            bool hidePistol4) {
  playSound(&SoundManager::PlayMainmenuClick);
  // The length of rifles decides how far both lists are cleared, so pistol entries beyond it keep
  // their state.
  for (std::size_t i = 0; i < rifles.size(); ++i) {
    setShown(rifles, static_cast<long long>(i), false);
    setShown(Pistols, static_cast<long long>(i), false);
  }
  for (int i : pistols) setShown(Pistols, i, true);
  for (int i : rifleParts) setShown(rifles, i, true);
  // This comes after the showing loops and so wins over them. It also hides pistol 4 when rifles
  // has fewer than five entries and the clearing loop never reached it.
  if (hidePistol4)
    setShown(Pistols, 4, false);
  else
    setShown(rifles, 4, false);
}

// The two tabs are mirror images: entries 1 and 3 of one list go with 0, 2 and 4 of the other.
void GunSelection::SelectRifles() { showTabs({1, 3}, {0, 2, 4}, true); }
void GunSelection::Selectpistols() { showTabs({0, 2, 4}, {1, 3}, false); }

// The argument is not used: the pistol shown is the scene's `currentGun`.
void GunSelection::SelectPistols(int) {
  showOnly(currentGun, false);
  // Only the view and BuyGunIndex follow here; the stored slot stays as it is.
  BuyGunIndex = currentGun;
}

void GunSelection::GoTOGameplay() {
  playSound(&SoundManager::PlayOpenSound);
  engine::Settings& s = engine().settings();
  engine().log().info("Selecyted Gun Index : " + std::to_string(s.getInt(keys::SelectedGunIndex)));
  int mode = s.getInt(keys::Mode);
  std::string map = mapOfMode(mode);
  // Reached from the main menu before any episode was chosen there is no map: a loading panel
  // would never go away, so the store stays as it is.
  if (map.empty()) {
    engine().log().info("GunStore: no map for Mode " + std::to_string(mode) + "; the store stays open");
    return;
  }
  // The load is requested before the map is looked up, so that a missing map still gets its log
  // entry.
  auto load = engine().loadSceneAsync(map);  // a map missing from the build list is logged there
  const engine::SceneSource* source = engine().sceneSource();
  // Without a scene source, or with a map it can't resolve, the method leaves before touching the
  // music or the panels, and the store remains usable.
  if (!source || source->resolve(map).empty()) return;
  sceneName = map;
  playSound(&SoundManager::StopBgMusic);
  setShown(Loading, true);
  setShown(Guns, false);
  // Stopping an earlier run first keeps a second press from leaving two routines writing the same
  // bar.
  stopRoutine("LoadingBar");
  // Moving hands this method's share of the load to the routine, so load must not be used after
  // this line.
  startRoutine("LoadingBar", LoadingBar(std::move(load)));
}

// The pointer is taken by value so that the coroutine keeps its own share across frames; a
// reference could outlive the caller's local variable.
engine::Routine GunSelection::LoadingBar(std::shared_ptr<const engine::AsyncLoad> load) {
  while (!load->isDone()) {
    // Progress is written only while the load runs, so the bar keeps its last value once the load
    // is done.
    if (bar) bar->fillAmount = load->progress();
    // Giving up the frame here lets the engine go on; without it the loop would spin on an
    // unfinished load.
    co_await engine::nextFrame();
  }
}

void GunSelection::BackTOGunSlection() {
  playSound(&SoundManager::OnButtonPressedSound);
  // Back leads to level selection here, whereas the currency store's method of the same name goes
  // to the main menu.
  frontend::goToScene(engine(), "LevelSelection");
}

void GunSelection::ExitCashPopup() {
  playSound(&SoundManager::OnButtonPressedSound);
  setShown(PopUpNotEnough, false);
}

void GunSelection::MoreGames() {
  playSound(&SoundManager::PlayBackNextClick);
  frontend::openNamedLink(engine(), "developer2");
}

void GunSelection::ShowPrivacypolicy() {
  playSound(&SoundManager::PlayBackNextClick);
  frontend::openNamedLink(engine(), "privacy1");
}

void GunSelection::Store() { playSound(&SoundManager::PlayBackNextClick); }
void GunSelection::ShowRewardedVideo() { frontend::watchVideoForCoins(*this, videoCoins); }

void GunSelection::describe(engine::Describe<GunSelection>& d) {
  using G = GunSelection;
  // The sound switch part goes into the same description first, followed by this screen's own
  // fields and operations.
  describeSoundSwitch(d);
  d.field("GunGlows", &G::GunGlows)
      .field("GunStats", &G::GunStats)
      .field("GunSNames", &G::GunSNames)
      .field("GunModels", &G::GunModels)
      .field("rifles", &G::rifles)
      .field("Pistols", &G::Pistols)
      .field("Nextbutton", &G::Nextbutton)
      .field("Guns", &G::Guns)
      .field("Loading", &G::Loading)
      .field("bar", &G::bar)
      .field("PopUpNotEnough", &G::PopUpNotEnough)
      .field("InGameCurreny", &G::InGameCurreny)
      .field("currentGun", &G::currentGun)
      .field("BuyGunIndex", &G::BuyGunIndex)
      .field("videoCoins", &G::videoCoins)
      .field("sceneName", &G::sceneName)
      .op("NextChar", &G::NextChar)
      .op("SelectRifles", &G::SelectRifles)
      .op("Selectpistols", &G::Selectpistols)
      .op("SelectPistols", &G::SelectPistols)
      .op("GoTOGameplay", &G::GoTOGameplay)
      .op("BackTOGunSlection", &G::BackTOGunSlection)
      .op("ExitCashPopup", &G::ExitCashPopup)
      .op("MoreGames", &G::MoreGames)
      .op("ShowPrivacypolicy", &G::ShowPrivacypolicy)
      .op("Store", &G::Store)
      .op("ShowRewardedVideo", &G::ShowRewardedVideo);
}

}  // namespace game
