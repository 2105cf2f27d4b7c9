// The main menu: first-start values of a fresh installation, the currency, and the ways to every
// other screen, the makers' pages, the pop-ups and the sound switches.
#pragma once

#include <string>

#include "game/frontend/SoundSwitchScreen.h"
#include "platform/engine/ui/Text.h"

namespace game {

class MainMenuScript : public SoundSwitchScreen {
 public:
  engine::Ref<engine::SceneObject> Character;
  engine::Ref<engine::SceneObject> BlackMarket;
  engine::Ref<engine::SceneObject> SettingsPopUp;
  engine::Ref<engine::SceneObject> ExitopopUp;
  engine::Ref<engine::Text> InGameCurreny;
  std::string rateUs;

  void Play();
  void WeaponSelection();
  void Store();
  void Characterselection();
  void ShowCustomization();
  void RateUs();
  void MoreGames();
  void Prvacypolicy();
  void ShowPrivacypolicy();
  void ShowSettings();
  void ApplyVolume();
  void Close();
  void OnExit();
  void exitYes();
  void exitNo();
  void QuitGame();
  void ShowBlackMarket();
  void CloseBalckMarket();
  void ICon1() { openPromo(1); }
  void Icon2() { openPromo(2); }
  void Icon3() { openPromo(3); }
  void Icon4() { openPromo(4); }
  void Icon5() { openPromo(5); }
  void Icon6() { openPromo(6); }

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<MainMenuScript>& d);

 private:
  void openPromo(int page);
  void writeFirstStartValues();
};

}  // namespace game
