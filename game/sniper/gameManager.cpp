// The mission scene's pause panel and the buttons that resume or leave a mission.
#include "game/sniper/gameManager.h"

#include "game/frontend/ScreenActions.h"

namespace game {

// Static, so the value outlives the scene change made by upgradesRifle(); the module's statics
// reset puts it back to 0.
int gameManager::gunRifle = 0;

void gameManager::onCreate() { frontend::setShown(pausePanel, false); }

void gameManager::gamePause() {
  engine().log().info("is it");
  frontend::setShown(pausePanel, true);
  engine().time().timeScale = 0;
  // Controls already inactive are not recorded, so resuming does not switch on something that was
  // off before the pause. A second pause finds the covered ones inactive and adds no duplicates.
  for (auto& control : coveredControls)
    if (control && control->activeSelf()) {
      control->setActive(false);
      hidden_.push_back(control);
    }
}

void gameManager::pauseCancel() {
  engine().time().timeScale = 1;
  frontend::setShown(pausePanel, false);
  for (auto& control : hidden_)
    if (control) control->setActive(true);
  // Emptied so the next pause records afresh what is showing then.
  hidden_.clear();
}

void gameManager::gameExit() {
  frontend::setShown(pausePanel, false);
  frontend::goToScene(engine(), "gunSelection");
}

// The mission scene's own start brings normal time back.
void gameManager::restartGame() { engine().loadScene("NightSniper"); }

void gameManager::upgradesRifle() {
  // Set before leaving, so the value is in place when the next scene starts.
  gunRifle = 1;
  frontend::goToScene(engine(), "gunSelection");
}

void gameManager::describe(engine::Describe<gameManager>& d) {
  d.field("pausePanel", &gameManager::pausePanel)
      .field("coveredControls", &gameManager::coveredControls)
      .op("gamePause", &gameManager::gamePause)
      .op("pauseCancel", &gameManager::pauseCancel)
      .op("gameExit", &gameManager::gameExit)
      .op("restartGame", &gameManager::restartGame)
      .op("upgradesRifle", &gameManager::upgradesRifle);
}

}  // namespace game
