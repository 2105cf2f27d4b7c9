// The sniper menu of the hub "gunSelection": the menu page and the mission list, the loading cover,
// the player's name, rate-us stars with the feedback mail, the exit panel and a rewarded video.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"

namespace game {

class menuManager : public engine::Component {
 public:
  // Non-zero asks the next hub to open on the mission list; the hub clears it.
  static int nextLevel;

  engine::Ref<engine::Text> InGameCurreny;
  engine::Ref<engine::SceneObject> menuPanel;
  engine::Ref<engine::SceneObject> levelManager;
  engine::Ref<engine::SceneObject> namePanel;
  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::InputField> nameInputFeild;
  engine::Ref<engine::SceneObject> loadingScreen;
  engine::Ref<engine::SceneObject> goodPanel;
  engine::Ref<engine::SceneObject> badPanel;
  std::vector<engine::Ref<engine::SceneObject>> buttonsGood;
  std::vector<engine::Ref<engine::SceneObject>> buttonsBad;
  engine::Ref<engine::SceneObject> rateUsPanel;
  engine::Ref<engine::SceneObject> exitPanel;
  // What a completed rewarded video of the menu's video button pays into "playerCash".
  int videoCashReward = 0;

  void openNamePanel();
  void eneterName();
  void menuPanelFalse();
  void menuPanelTrue();
  void levelManagerTrue();
  void levelManagerFalse();
  void openRateUsPanel();
  void closeRateUsPanel();
  void rateUsButton(int index);
  void SendEmail();
  void openLink(const std::string& link);
  void exitPanelTrue();
  void exitPanelFalse();
  void gameExit();
  void ShowRewardedVideo();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<menuManager>& d);

 private:
  engine::Routine loading();
};

}  // namespace game
