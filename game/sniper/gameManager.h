// The mission scene's pause panel and the buttons that resume or leave a mission.
#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace game {

class gameManager : public engine::Component {
 public:
  // 1 asks the next hub to open on the armoury; the hub clears it.
  static int gunRifle;

  engine::Ref<engine::SceneObject> pausePanel;
  // The on-screen controls the pause panel covers: hidden while it shows, so none shows through it or
  // takes a touch, and each back as it was on resume.
  std::vector<engine::Ref<engine::SceneObject>> coveredControls;

  void gamePause();
  void pauseCancel();
  void gameExit();
  void restartGame();
  void upgradesRifle();

  void onCreate() override;

  static void describe(engine::Describe<gameManager>& d);

 private:
  std::vector<engine::Ref<engine::SceneObject>> hidden_;  // the covered controls the pause hid
};

}  // namespace game
