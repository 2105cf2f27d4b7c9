// The gun carousel's moves and the state of the gun in view.
#include "game/frontend/GunSelecltionScript.h"

#include <algorithm>
#include <iterator>

#include "game/core/Keys.h"
#include "game/frontend/ScreenActions.h"
#include "game/weapon/GunTable.h"

namespace game {

using frontend::playSound;
using frontend::setShown;

namespace {
// Steps through four guns one at a time and stores the slot of the gun in view if it is owned.
// Next and previous check the ends and then share step, which slides the models, moves CurrentGun
// and shows the matching stats. It finishes with applyGunState, which works on the new CurrentGun
// and so must run last. Prices come from the gun table on creation, before any browsing.
constexpr int kLastGun = 3;
// The weapon slot of each carousel gun.
constexpr int kSlots[] = {2, 4, 3, 7};
}  // namespace

// A gun past the four on show stores the nearest one's slot rather than reading past the table.
int GunSelecltionScript::slotOf(int gun) { return kSlots[std::clamp(gun, 0, static_cast<int>(std::size(kSlots)) - 1)]; }

void GunSelecltionScript::onCreate() {
  engine().settings().setInt(keys::SelectedGunIndex, slotOf(0));
  // The prices shown are the gun table's for the slots this screen stores.
  if (const GunTable* table = GunTable::of(engine())) {
    // A gun whose slot isn't in the table keeps the price already in the list, or 0 if the entry
    // is new.
    GunPrices.resize(kLastGun + 1);
    for (int g = 0; g <= kLastGun; ++g)
      if (const Gun* gun = table->find(slotOf(g))) GunPrices[static_cast<std::size_t>(g)] = static_cast<float>(gun->price);
  }
}

void GunSelecltionScript::onUpdate() {
  frontend::showCurrency(engine(), InGameCurreny);
  frontend::showPlayerLevel(engine(), PlayerLevel);
}

void GunSelecltionScript::NextGun() {
  if (CurrentGun >= kLastGun) return;
  step(1, -4.0f);
}

void GunSelecltionScript::previousGun() {
  if (CurrentGun <= 0) return;
  step(-1, 4.0f);
}

// The gun in view leaves to `outX` while its neighbour comes to the middle.
void GunSelecltionScript::step(int by, float outX) {
  playSound(&SoundManager::OnButtonPressedSound);
  frontend::slideModel(GunModels, CurrentGun, outX);
  // The neighbour's index is worked out from the old CurrentGun, so this must come before the
  // change: from gun 1 with by = 1, model 1 leaves and model 2 arrives.
  frontend::slideModel(GunModels, CurrentGun + by, 0.0f);
  CurrentGun += by;
  for (int i = 0; i <= kLastGun; ++i) setShown(GunStats, i, false);
  setShown(GunStats, CurrentGun, true);
  applyGunState();
}

void GunSelecltionScript::applyGunState() {
  engine::Settings& s = engine().settings();
  if (CurrentGun < 0 || CurrentGun > kLastGun) return;
  // Gun 0 writes no price, so the text keeps the last one shown.
  if (CurrentGun > 0 && static_cast<std::size_t>(CurrentGun) < GunPrices.size())
    frontend::showText(PriceText,
                       "$ " + frontend::shortNumber(GunPrices[static_cast<std::size_t>(CurrentGun)]));
  bool owned = frontend::gunOwned(s, CurrentGun);
  // A gun that isn't owned leaves the stored slot alone, so going on keeps the last owned gun
  // viewed.
  if (owned) s.setInt(keys::SelectedGunIndex, slotOf(CurrentGun));
  setShown(LockImage, !owned);
  setShown(Nextbutton, owned);
  setShown(buybutton, !owned);
}

void GunSelecltionScript::Buy() { playSound(&SoundManager::OnButtonPressedSound); }

void GunSelecltionScript::GobackToMenu() {
  playSound(&SoundManager::OnButtonPressedSound);
  frontend::goToScene(engine(), "MainMenu");
}

void GunSelecltionScript::GoToNext() {
  playSound(&SoundManager::OnButtonPressedSound);
  frontend::goToScene(engine(), "CharacterSelection");
}

void GunSelecltionScript::describe(engine::Describe<GunSelecltionScript>& d) {
  using G = GunSelecltionScript;
  d.field("GunModels", &G::GunModels)
      .field("GunStats", &G::GunStats)
      .field("GunPrices", &G::GunPrices)
      .field("PriceText", &G::PriceText)
      .field("CurrentGun", &G::CurrentGun)
      .field("LockImage", &G::LockImage)
      .field("Nextbutton", &G::Nextbutton)
      .field("buybutton", &G::buybutton)
      .field("InGameCurreny", &G::InGameCurreny)
      .field("PlayerLevel", &G::PlayerLevel)
      .op("NextGun", &G::NextGun)
      .op("previousGun", &G::previousGun)
      .op("Buy", &G::Buy)
      .op("GobackToMenu", &G::GobackToMenu)
      .op("GoToNext", &G::GoToNext);
}

}  // namespace game
