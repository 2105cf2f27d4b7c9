// The sniper mission list of the hub: one button per mission, the missions past the unlock count
// locked, the chosen mission's picture, highlight and briefing, and the class-wide choice that the
// mission scene reads.
#pragma once

#include <string>
#include <vector>

#include "game/frontend/SoundSwitchScreen.h"
#include "platform/engine/ui/Text.h"

namespace game {

class levelManager : public SoundSwitchScreen {
 public:
  // The chosen mission's index, from 0; crosses scene loads.
  static int finalLevelIndex;
  static engine::Ref<levelManager> instance;

  std::vector<engine::Ref<engine::SceneObject>> buttons;
  std::vector<engine::Ref<engine::SceneObject>> lockImage;
  std::vector<engine::Ref<engine::SceneObject>> missions;
  std::vector<engine::Ref<engine::SceneObject>> selectedButtons;
  engine::Ref<engine::Text> missionText;
  int levelIndex = 0;
  // What a completed rewarded video of the list's video button pays into "playerCash".
  int videoCashReward = 0;

  void missionSelectButton(int index);
  void missionTextFunc(const std::string& text);
  void unlockAllLevel();
  void ShowRewardedVideo();
  void ShowPrivacypolicy();

  void onCreate() override;

  static void describe(engine::Describe<levelManager>& d);
  static void resetStatics();

 private:
  void unlockUpTo(int count);
};

}  // namespace game
