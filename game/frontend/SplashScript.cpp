// The splash screen's timed hand-over to the main menu.
#include "game/frontend/SplashScript.h"

#include "game/frontend/ScreenActions.h"

namespace game {

// Plays a short timed opening and then hands over to the main menu. Both steps are scheduled on
// creation, with the effect change after one second and the scene change after four, so neither
// waits for the other.
void SplashScript::onCreate() {
  engine().time().timeScale = 1;
  invoke(&SplashScript::GotoMainMenu, 4.0f);
  engine().analytics().event("Splash_Screen");
  // The background music is stopped here; the main menu requests its background sound again when
  // it is created.
  frontend::playSound(&SoundManager::StopBgMusic);
  invoke(&SplashScript::ShowBulletEffect, 1.0f);
}

// Swaps the two effects. An unassigned one is skipped and the other still changes.
void SplashScript::ShowBulletEffect() {
  frontend::setShown(ConfettiPart, false);
  frontend::setShown(Bullets, true);
}

void SplashScript::GotoMainMenu() { engine().loadScene("MainMenu"); }

void SplashScript::describe(engine::Describe<SplashScript>& d) {
  d.field("ConfettiPart", &SplashScript::ConfettiPart)
      .field("Bullets", &SplashScript::Bullets)
      .op("ShowBulletEffect", &SplashScript::ShowBulletEffect)
      .op("GotoMainMenu", &SplashScript::GotoMainMenu);
}

}  // namespace game
