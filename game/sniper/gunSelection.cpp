// The sniper armoury: which rifle is on show, what it costs, who owns it, and the way into a mission.
#include "game/sniper/gunSelection.h"

#include <algorithm>

#include "game/ambient/GunPreview.h"
#include "game/core/CoinsManager.h"
#include "game/core/Keys.h"
#include "game/frontend/ScreenActions.h"
#include "game/sniper/HubRewards.h"

namespace game {

using frontend::playSound;
using frontend::setShown;

// Shows one rifle of the rack at a time and keeps its lock, price, name, highlight and play button
// in step. Creation reads the stored choice and the ownership flags from the settings; after that
// toggleLeft, toggleRight and ButtonSelect go through showRifle, which moves index and refreshes
// the controls. Buying runs from offerGun, which quotes a price into gunCash, to buyYes, which
// charges that quote, and on to buyGun, which records ownership. selectGun stores the rifle on
// show and loads the mission scene while a routine fills the progress bar. The stat bars ease
// toward the current rifle's figures on each update.
engine::Ref<gunSelection> gunSelection::instance;
bool gunSelection::gunBool = false;

void gunSelection::resetStatics() {
  instance = nullptr;
  gunBool = false;
}

namespace {

// Only the value 1 counts as owned; any other stored number leaves the rifle locked.
bool owned(const engine::Settings& s, int rifle) { return s.getInt(keys::Guns(rifle)) == 1; }

}  // namespace

void gunSelection::onCreate() {
  if (!instance) instance = this;
  engine::Settings& s = engine().settings();
  gunList.clear();
  // Child order sets each rifle's index, and the same index picks its price, name, stats, border
  // and ownership key. Reordering the children shifts all of these.
  for (engine::SceneObject* child : transform().children()) gunList.emplace_back(child);
  index = s.getInt(keys::gunSelected);
  // Only selectGun writes the choice, always a rifle of the rack; anything else shows the first.
  if (index < 0 || static_cast<std::size_t>(index) >= gunList.size()) index = 0;
  // Hides the whole rack once, because showRifle later hides only the rifle at index and would
  // leave any other one standing.
  frontend::setAllShown(gunList, false);
  setShown(gunList, index, true);
  // On the first run only rifle 0 is granted. The flag written afterwards keeps later visits from
  // wiping purchases.
  if (s.getInt(keys::once, 0) == 0) {
    for (std::size_t j = 0; j < gunList.size(); ++j) s.setInt(keys::Guns(static_cast<int>(j)), j == 0 ? 1 : 0);
    s.setInt(keys::once, 1);
  }
  // Outside the first-run block, so the fallback rifle 0 is owned whatever the saved flags say.
  s.setInt(keys::Guns(0), 1);
  selectedGunButton();
}

void gunSelection::onUpdate() { checkGunStats(); }

void gunSelection::showRifle(int rifle) {
  // Must run before index changes, since index is the only record of which rifle is showing.
  setShown(gunList, index, false);
  index = rifle;
  setShown(gunList, index, true);
  refresh();
}

void gunSelection::refresh() {
  gunResetFunc();
  checkLock();
  selectedGunButton();
}

void gunSelection::gunResetFunc() {
  if (auto* rotator = object().get<gunRotator>()) rotator->gunResetBool = false;
}

void gunSelection::toggleLeft() { showRifle(std::max(index - 1, 0)); }

void gunSelection::toggleRight() {
  // Stops at the ends instead of wrapping: with 5 rifles, index 4 stays 4. For an empty rack the
  // inner max raises the upper bound from -1 to 0, because std::clamp needs bounds in order.
  showRifle(std::clamp(index + 1, 0, std::max(static_cast<int>(gunList.size()) - 1, 0)));
}

void gunSelection::ButtonSelect(int index1) {
  playSound(&SoundManager::playGunselectionSound);
  myIndex = index1;
  // A number outside the rack leaves the current rifle on show, though the sound has played and
  // myIndex already holds the number.
  if (index1 < 0 || static_cast<std::size_t>(index1) >= gunList.size()) {
    engine().log().info("gunSelection: no rifle " + std::to_string(index1) + " in the rack");
    return;
  }
  frontend::setAllShown(gunList, false);
  showRifle(index1);
}

void gunSelection::selectGun() {
  engine().settings().setInt(keys::gunSelected, index);
  setShown(loadingScreen, true);
  auto load = engine().loadSceneAsync("NightSniper");
  // Ends a bar routine left from an earlier press, so that a single routine drives the slider.
  stopRoutine("loadingBar");
  startRoutine("loadingBar", loadingBar(std::move(load)));
}

engine::Routine gunSelection::loadingBar(std::shared_ptr<const engine::AsyncLoad> load) {
  while (load && !load->isDone()) {
    // Progress of 0.9 already fills the bar: 0.45 shows as 0.5, and anything above 0.9 is clamped
    // to 1.
    if (slider) slider->setValue(std::clamp(load->progress() / 0.9f, 0.0f, 1.0f));
    co_await engine::nextFrame();
  }
}

void gunSelection::gunPrice(int gunCashP) {
  // buyYes charges this stored amount, so the price shown on the panel is the price taken.
  gunCash = gunCashP;
  frontend::showText(cashText, std::to_string(gunCash));
}

int gunSelection::priceOnShow() const {
  // A rifle past the end of the list is priced 0. A negative index becomes a huge unsigned number
  // in the cast and fails the same test.
  return static_cast<std::size_t>(index) < prices.size() ? prices[static_cast<std::size_t>(index)] : 0;
}

void gunSelection::offerGun() {
  gunPrice(priceOnShow());
  // Clears the warning of an earlier refusal, so it shows only after buyYes turns down this offer.
  setShown(notEnoughCash, false);
  setShown(buyPanel, true);
}

void gunSelection::buyYes() {
  engine::Settings& s = engine().settings();
  // Keeps a rifle that is already owned from being charged again.
  if (owned(s, index)) return;
  // A negative price would add cash when subtracted, so it is refused as well. With 500 in hand, a
  // price of 500 passes and leaves 0, while 501 is refused.
  if (gunCash < 0 || gunCash > s.getInt(keys::playerCash)) {
    setShown(notEnoughCash, true);
    return;
  }
  s.setInt(keys::playerCash, s.getInt(keys::playerCash) - gunCash);
  setShown(buyPanel, false);
  buyGun();
  if (CoinsManager::instance) CoinsManager::instance->updateCash();
}

void gunSelection::buyNo() { setShown(buyPanel, false); }
void gunSelection::closeButtonFunc() { setShown(buyPanel, false); }

// Takes no cash itself; buyYes has already deducted the price. checkLock then swaps the lock and
// buy controls for the play button.
void gunSelection::buyGun() {
  engine().settings().setInt(keys::Guns(index), 1);
  checkLock();
}

void gunSelection::buyCash(int cash) {
  payCash(engine(), cash);
  setShown(buyPanel, false);
}

void gunSelection::watchVideoForCash() {
  watchRewardedVideo(*this, [this] { buyCash(videoCash); });
}

void gunSelection::watchVideoToUnlock() {
  gunBool = true;
  watchRewardedVideo(*this, [this] {
    engine::Settings& s = engine().settings();
    // The reward is for rifle 1, whichever rifle is on show. The controls are redrawn only if
    // rifle 1 is showing when the callback runs, as the player may have moved along the rack.
    if (owned(s, 1)) return;
    s.setInt(keys::Guns(1), 1);
    if (index == 1) checkLock();
  });
}

void gunSelection::checkLock() {
  engine().log().info(std::to_string(index));
  bool mine = owned(engine().settings(), index);
  setShown(lockImage, !mine);
  setShown(buyButton, !mine);
  setShown(cashImage, !mine);
  // Offered for rifle 1 alone, the one that watchVideoToUnlock grants.
  setShown(watchVideoButton, !mine && index == 1);
  setShown(playButton, mine);
  frontend::showText(priceLabel, std::to_string(priceOnShow()));
}

void gunSelection::selectedGunButton() {
  frontend::setAllShown(borderButtons, false);
  // Blanked first, so a rifle without an entry in GunsName does not keep the previous rifle's
  // name.
  frontend::showText(GunName, "");
  setShown(borderButtons, index, true);
  if (static_cast<std::size_t>(index) < GunsName.size())
    frontend::showText(GunName, GunsName[static_cast<std::size_t>(index)]);
}

void gunSelection::checkGunStats() {
  auto glide = [this](const engine::Ref<engine::Slider>& bar, const std::vector<float>& stats) {
    // A bar without a figure for this rifle stays where it was.
    if (!bar || index < 0 || static_cast<std::size_t>(index) >= stats.size()) return;
    // Closes a tenth of the remaining gap per update: from 0 toward 1 the bar reads 0.1, 0.19,
    // then 0.271.
    bar->value += 0.1f * (stats[static_cast<std::size_t>(index)] - bar->value);
  };
  glide(rangeSlider, range);
  glide(powerSlider, power);
  glide(reloadSlider, reload);
  glide(aimSlider, aim);
  glide(slider1, slider1Float);
  glide(slider2, slider2Float);
}

void gunSelection::describe(engine::Describe<gunSelection>& d) {
  using G = gunSelection;
  // gunList, gunCash and myIndex are not listed, because the code fills them at run time. index is
  // listed, but onCreate overwrites it with the stored choice.
  d.field("index", &G::index)
      .field("GunsName", &G::GunsName)
      .field("GunName", &G::GunName)
      .field("borderButtons", &G::borderButtons)
      .field("range", &G::range)
      .field("power", &G::power)
      .field("reload", &G::reload)
      .field("aim", &G::aim)
      .field("slider1Float", &G::slider1Float)
      .field("slider2Float", &G::slider2Float)
      .field("rangeSlider", &G::rangeSlider)
      .field("powerSlider", &G::powerSlider)
      .field("reloadSlider", &G::reloadSlider)
      .field("aimSlider", &G::aimSlider)
      .field("slider1", &G::slider1)
      .field("slider2", &G::slider2)
      .field("lockImage", &G::lockImage)
      .field("cashImage", &G::cashImage)
      .field("buyButton", &G::buyButton)
      .field("watchVideoButton", &G::watchVideoButton)
      .field("playButton", &G::playButton)
      .field("buyPanel", &G::buyPanel)
      .field("cashText", &G::cashText)
      .field("loadingScreen", &G::loadingScreen)
      .field("slider", &G::slider)
      .field("prices", &G::prices)
      .field("priceLabel", &G::priceLabel)
      .field("notEnoughCash", &G::notEnoughCash)
      .op("toggleLeft", &G::toggleLeft)
      .op("toggleRight", &G::toggleRight)
      .op("ButtonSelect", &G::ButtonSelect)
      .op("selectGun", &G::selectGun)
      .op("gunPrice", &G::gunPrice)
      .op("offerGun", &G::offerGun)
      .op("buyYes", &G::buyYes)
      .op("buyNo", &G::buyNo)
      .op("closeButtonFunc", &G::closeButtonFunc)
      .op("buyGun", &G::buyGun)
      .op("buyCash", &G::buyCash)
      .field("videoCash", &G::videoCash)
      .op("watchVideoToUnlock", &G::watchVideoToUnlock)
      .op("watchVideoForCash", &G::watchVideoForCash)
      .op("buy10", &G::buy10)
      .op("buy20", &G::buy20)
      .op("buy30", &G::buy30);
}

}  // namespace game
