// The currency store's browsing, its backward model carousel and the purchase of gun 1.
#include "game/frontend/CharacterSelection.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/Keys.h"
#include "game/frontend/ScreenActions.h"
#include "game/weapon/GunTable.h"

namespace game {

using frontend::playSound;
using frontend::setShown;

namespace {
// The store's guns go to weapon slot 17 (gun 0), 16 (gun 1) and 16 + gun for the others.
constexpr int kGun0Slot = 17;
// Gun 2 therefore gets slot 18 and gun 9 gets slot 25.
constexpr int kSlotBase = 16;
constexpr int kLastModelGun = 8;  // browsing past it moves only the glow
constexpr int kGuns = 10;
}  // namespace

int CharacterSelection::slotOf(int gun) {
  if (gun == 0) return kGun0Slot;
  // Gun 1 needs its own case: 16 + 1 would give 17, which is already gun 0's slot.
  return gun == 1 ? kSlotBase : kSlotBase + gun;
}

void CharacterSelection::onCreate() {
  // Stored on opening, so a player who goes on without browsing carries slot 17 rather than a
  // choice left from before.
  engine().settings().setInt(keys::SelectedGunIndex, slotOf(0));
  // The prices paid are the gun table's for the slots this screen stores.
  if (const GunTable* table = GunTable::of(engine())) {
    // Resizing keeps prices already in the list, and entries it adds start at 0; a gun whose slot
    // is not in the table keeps that value. Without a table the list is left exactly as it was.
    Gunsprices.resize(kGuns);
    for (int g = 0; g < kGuns; ++g)
      if (const Gun* gun = table->find(slotOf(g))) Gunsprices[static_cast<std::size_t>(g)] = gun->price;
  }
  engine().time().timeScale = 1;
}

void CharacterSelection::onUpdate() {
  frontend::showCurrency(engine(), InGameCurreny);
  frontend::showPlayerLevel(engine(), PlayerLevel);
}

// Records the gun in BuyGunIndex, which Buy reads. It leaves currentGun alone, the separate
// position that previousChar steps back through.
void CharacterSelection::NextChar(int gun) {
  BuyGunIndex = gun;
  frontend::setAllShown(GunGlows, false);
  setShown(GunGlows, gun, true);
  // For gun 9 BuyGunIndex is already set here, but no slot is stored and the model and stats in
  // view stay.
  if (gun > kLastModelGun) return;
  // The length of GunStats drives both lists, so entry i of GunModels and of GunStats must belong
  // to the same gun.
  for (std::size_t i = 0; i < GunStats.size(); ++i) {
    setShown(GunModels, static_cast<long long>(i), false);
    setShown(GunStats, static_cast<long long>(i), false);
  }
  setShown(GunModels, gun, true);
  setShown(GunStats, gun, true);
  playSound(&SoundManager::OnButtonPressedSound);
  applyGunState(gun);
}

void CharacterSelection::previousChar() {
  if (currentGun <= 0) return;
  frontend::slideModel(GunModels, currentGun, 16.61f, 8.65f, 1.45f);
  // The step sits between the two slides so that each gets the right index: from gun 3, model 3 is
  // moved away and model 2 is then sent to zero.
  --currentGun;
  frontend::slideModel(GunModels, currentGun, 0.0f, 0.0f, 0.0f);
  frontend::setAllShown(GunStats, false);
  setShown(GunStats, currentGun, true);
  playSound(&SoundManager::OnButtonPressedSound);
  applyGunState(currentGun);
}

// The look of a gun that needs no payment, used while browsing and again by Buy once the price is
// paid.
void CharacterSelection::showTaken() {
  setShown(LockImage, false);
  setShown(Nextbutton, true);
  setShown(buybutton, false);
}

void CharacterSelection::applyGunState(int gun) {
  engine::Settings& s = engine().settings();
  // Gun 0 stores no slot, so browsing back to it keeps the slot last written.
  if (gun == 0) {
    showTaken();
  } else if (gun == 1) {
    // The list can be shorter than two when there is no gun table; the price text then keeps what
    // it showed.
    if (Gunsprices.size() > 1) frontend::showText(ShirtPriceText, std::to_string(Gunsprices[1]));
    bool owned = frontend::gunOwned(s, 1);
    setShown(LockImage, !owned);
    setShown(Nextbutton, owned);
    setShown(buybutton, !owned);
    // While gun 1 is not owned the earlier slot stays stored, so looking at it doesn't change the
    // gun carried.
    if (owned) s.setInt(keys::SelectedGunIndex, slotOf(1));
  } else if (gun >= 2 && gun <= 9) {
    // Guns 2 to 9 count as taken as soon as they are viewed, with no look at ownership.
    showTaken();
    s.setInt(keys::SelectedGunIndex, slotOf(gun));
  }
}

void CharacterSelection::Buy() {
  engine().log().info("Current Gun : " + std::to_string(currentGun));
  playSound(&SoundManager::OnButtonPressedSound);
  // This also keeps a negative index away from the conversion to an unsigned size below, where it
  // would become a huge number.
  if (BuyGunIndex != 0 && BuyGunIndex != 1) return;
  if (static_cast<std::size_t>(BuyGunIndex) >= Gunsprices.size()) {
    engine().log().info("CharacterSelection: no price for gun " + std::to_string(BuyGunIndex) +
                        "; nothing bought");
    return;
  }
  int price = Gunsprices[static_cast<std::size_t>(BuyGunIndex)];
  engine::Settings& s = engine().settings();
  // One read serves the check and the subtraction, so what is checked is what is paid from.
  std::int32_t balance = s.getInt(keys::GameCurrency);
  // A balance equal to the price is enough: 500 against 500 passes and leaves 0. On the short side
  // nothing has been written yet, so the settings stay as they were.
  if (balance < price) {
    setShown(PopUpNotEnough, true);
    return;
  }
  std::int64_t left = std::int64_t{balance} - price;  // a negative price could pass the top
  s.setInt(keys::BuyGun(BuyGunIndex), 1);
  // With a balance of 2147483647 and a price of -100, the 64-bit result 2147483747 is cut back to
  // 2147483647 instead of wrapping to a negative balance.
  s.setInt(keys::GameCurrency,
           static_cast<std::int32_t>(std::min<std::int64_t>(left, std::numeric_limits<std::int32_t>::max())));
  showTaken();
  // The bought gun becomes the carried one at once, without having to be browsed to again.
  s.setInt(keys::SelectedGunIndex, slotOf(BuyGunIndex));
}

void CharacterSelection::ExitCashPopup() {
  playSound(&SoundManager::OnButtonPressedSound);
  setShown(PopUpNotEnough, false);
}

void CharacterSelection::GoTOGameplay() {
  playSound(&SoundManager::OnButtonPressedSound);
  // The slot is read for the log only; opening, browsing or buying has already stored it.
  engine().log().info("Selecyted Gun Index : " +
                      std::to_string(engine().settings().getInt(keys::SelectedGunIndex)));
  frontend::goToScene(engine(), "LevelSelection");
}

void CharacterSelection::BackTOGunSlection() {
  playSound(&SoundManager::OnButtonPressedSound);
  frontend::goToScene(engine(), "MainMenu");
}

void CharacterSelection::ShowRewardedVideo() { frontend::watchVideoForCoins(*this, videoCoins); }

void CharacterSelection::describe(engine::Describe<CharacterSelection>& d) {
  using C = CharacterSelection;
  // The compiler checks the member pointers but not the strings, so an odd spelling has to be kept
  // the same by hand on both sides.
  d.field("GunGlows", &C::GunGlows)
      .field("GunModels", &C::GunModels)
      .field("GunStats", &C::GunStats)
      .field("Gunsprices", &C::Gunsprices)
      .field("ShirtPriceText", &C::ShirtPriceText)
      .field("LockImage", &C::LockImage)
      .field("Nextbutton", &C::Nextbutton)
      .field("buybutton", &C::buybutton)
      .field("PopUpNotEnough", &C::PopUpNotEnough)
      .field("currentGun", &C::currentGun)
      .field("BuyGunIndex", &C::BuyGunIndex)
      .field("InGameCurreny", &C::InGameCurreny)
      .field("PlayerLevel", &C::PlayerLevel)
      .field("videoCoins", &C::videoCoins)
      .op("NextChar", &C::NextChar)
      .op("previousChar", &C::previousChar)
      .op("Buy", &C::Buy)
      .op("ExitCashPopup", &C::ExitCashPopup)
      .op("GoTOGameplay", &C::GoTOGameplay)
      .op("BackTOGunSlection", &C::BackTOGunSlection)
      .op("ShowRewardedVideo", &C::ShowRewardedVideo);
}

}  // namespace game
