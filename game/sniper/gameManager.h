// The mission scene's pause panel and the buttons that resume or leave a mission.
#pragma once

#include "platform/engine/Component.h"

namespace game {

class gameManager : public engine::Component {
 public:
  // 1 asks the next hub to open on the armoury; the hub clears it.
  static int gunRifle;

  engine::Ref<engine::SceneObject> pausePanel;

  void gamePause();
  void pauseCancel();
  void gameExit();
  void restartGame();
  void upgradesRifle();

  void onCreate() override;

  static void describe(engine::Describe<gameManager>& d);
};

}  // namespace game
