// The currency store ("CharacterSelection"): ten guns, gun 1 bought with the game currency; the gun
// taken is stored as a weapon slot before level selection.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Text.h"

namespace game {

class CharacterSelection : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> GunGlows;
  std::vector<engine::Ref<engine::SceneObject>> GunModels;
  std::vector<engine::Ref<engine::SceneObject>> GunStats;
  std::vector<int> Gunsprices;
  engine::Ref<engine::Text> ShirtPriceText;
  engine::Ref<engine::SceneObject> LockImage;
  engine::Ref<engine::SceneObject> Nextbutton;
  engine::Ref<engine::SceneObject> buybutton;
  engine::Ref<engine::SceneObject> PopUpNotEnough;
  int currentGun = 0;
  int BuyGunIndex = 0;
  engine::Ref<engine::Text> InGameCurreny;
  engine::Ref<engine::Text> PlayerLevel;
  int videoCoins = 500;  // what the "FREE COINS" video watched to the end pays into "GameCurrency"

  // The weapon slot this screen stores for gun `gun` (0 to 9).
  static int slotOf(int gun);

  void NextChar(int gun);
  void previousChar();
  void Buy();
  void ExitCashPopup();
  void GoTOGameplay();
  void BackTOGunSlection();
  void ShowRewardedVideo();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<CharacterSelection>& d);

 private:
  void applyGunState(int gun);
  void showTaken();
};

}  // namespace game
