// The character screen: one of two player characters shown with its stats; a display only.
#pragma once

#include "game/frontend/SoundSwitchScreen.h"
#include "platform/engine/ui/Text.h"

namespace game {

class CharacterSelect : public SoundSwitchScreen {
 public:
  engine::Ref<engine::SceneObject> Character1;
  engine::Ref<engine::SceneObject> Chacater2;
  engine::Ref<engine::SceneObject> CharStats1;
  engine::Ref<engine::SceneObject> CharStats2;
  engine::Ref<engine::Text> CoinsText;

  void SelectChar1();
  void SelectChar2();
  void MainMenu();
  void ShowPrivacypolicy();

  void onUpdate() override;

  static void describe(engine::Describe<CharacterSelect>& d);

 private:
  void showCharacter(bool first);
};

}  // namespace game
