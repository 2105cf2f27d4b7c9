// The mode screen: commando episodes 1 and 2 and the sniper missions as pages of the swipe
// carousel on "ProfileScreen", only the middle page's button pressable, each with its progress.
#pragma once

#include <vector>

#include "game/frontend/SoundSwitchScreen.h"
#include "platform/engine/ui/Text.h"

namespace game {

class ModeSelection : public SoundSwitchScreen {
 public:
  std::vector<engine::Ref<engine::SceneObject>> Buttons;
  engine::Ref<engine::Text> CoinsText;
  engine::Ref<engine::Text> Mission1;
  engine::Ref<engine::Text> Mission2;
  engine::Ref<engine::Text> Mission3;
  bool isfirst = false;

  void mode1();
  void mode2();
  void Mode3();
  void GunSelcetion();
  void MainMenu();
  void ShowPrivacypolicy();
  void ShowMissionStatus();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<ModeSelection>& d);

 private:
  void gateButtons(int pageCount);
  void chooseEpisode(int mode);
  bool toldNoCarousel_ = false;
};

}  // namespace game
