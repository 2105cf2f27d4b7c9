// A sniper mission's start and its completion: the chosen mission's set-up and start rules, and
// each mission root's watcher that runs the kill camera, the completion panel, the reward and the
// stored progress.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Text.h"

namespace game {

class WeaponBehavior;

class gamePlayManager : public engine::Component {
 public:
  using Obj = engine::Ref<engine::SceneObject>;

  static engine::Ref<gamePlayManager> instance;
  static int enemyCount;  // targets killed in the running mission
  static bool gunBool;    // the hub tests and clears it; nothing sets it

  int index = 0;
  bool testBool = false;  // plays the scene's own index instead of the mission list's choice
  std::vector<Obj> levelTrue;
  std::vector<std::string> headerString, discriptionString;
  engine::Ref<engine::Text> headerText, discriptionText, pauseHeaderText, pauseDiscriptionText;
  Obj missionPanel;
  std::vector<Obj> playerPositions;
  Obj player;
  std::vector<float> minimumX, maximumX, rotaionsX, rotatiosY;
  Obj TouchButtonScript;
  Obj touchPanel;
  Obj helpText, helpTextShadow;
  int hostagesInt = 0, enemyInt = 0;  // kept for the scenes; nothing reads them

  // The mission index that the scene plays: the list's choice, the last mission past the end.
  static int missionIndex(int chosen, std::size_t missions);

  void hideThings();
  void startMission();
  void loadMenu();

  void onCreate() override;

  static void describe(engine::Describe<gamePlayManager>& d);

 private:
  // Entry `index` of a per-mission list; `fallback` outside it.
  template <class T>
  T at(const std::vector<T>& list, T fallback) const;
};

class checkEnemyDead : public engine::Component {
 public:
  using Obj = engine::Ref<engine::SceneObject>;

  int totalEnemies = 1;
  int levelIndex = 2;  // the unlock count completing this mission grants
  Obj camera;
  Obj gameCompletePanel;
  Obj missionCompleteReeard, headShotReward, totalReward;
  engine::Ref<WeaponBehavior> weapon;
  Obj ammoText, ammoTextShadow, healthText, healthTextShadow;
  int enemies = 0;  // kept for the scenes; nothing reads it

  void camTrue();
  void gameCompletePanelTrue();
  void findingText();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<checkEnemyDead>& d);

 private:
  void payReward();
};

}  // namespace game
