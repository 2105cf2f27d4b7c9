// The gun store before a commando mission ("GunStore"): ten guns in a rifle and a pistol tab; the
// gun taken is stored as a weapon slot, and the mission map loads behind a progress bar.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/frontend/SoundSwitchScreen.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

class GunSelection : public SoundSwitchScreen {
 public:
  std::vector<engine::Ref<engine::SceneObject>> GunGlows;
  std::vector<engine::Ref<engine::SceneObject>> GunStats;
  std::vector<engine::Ref<engine::SceneObject>> GunSNames;
  std::vector<engine::Ref<engine::SceneObject>> GunModels;
  std::vector<engine::Ref<engine::SceneObject>> rifles;
  std::vector<engine::Ref<engine::SceneObject>> Pistols;
  engine::Ref<engine::SceneObject> Nextbutton;
  engine::Ref<engine::SceneObject> Guns;
  engine::Ref<engine::SceneObject> Loading;
  engine::Ref<engine::Image> bar;
  engine::Ref<engine::SceneObject> PopUpNotEnough;
  engine::Ref<engine::Text> InGameCurreny;
  int currentGun = 0;
  int BuyGunIndex = 0;
  std::string sceneName;
  int videoCoins = 500;  // what a rewarded video watched to the end pays into "GameCurrency"

  // The weapon slot this screen stores for gun `gun` (0 to 9).
  static int slotOf(int gun);

  void NextChar(int gun);
  void SelectRifles();
  void Selectpistols();
  void SelectPistols(int currentPistol);
  void GoTOGameplay();
  void BackTOGunSlection();
  void ExitCashPopup();
  void MoreGames();
  void ShowPrivacypolicy();
  void Store();
  void ShowRewardedVideo();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<GunSelection>& d);

 private:
  void showOnly(int gun, bool withName);
  void showTabs(std::initializer_list<int> pistols, std::initializer_list<int> rifleParts, bool hidePistol4);
  engine::Routine LoadingBar(std::shared_ptr<const engine::AsyncLoad> load);
};

}  // namespace game
