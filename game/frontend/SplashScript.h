// The splash screen: confetti, then bullets, then the main menu four seconds after it opens.
#pragma once

#include "platform/engine/Component.h"

namespace game {

class SplashScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> ConfettiPart;
  engine::Ref<engine::SceneObject> Bullets;

  void ShowBulletEffect();
  void GotoMainMenu();

  void onCreate() override;

  static void describe(engine::Describe<SplashScript>& d);
};

}  // namespace game
