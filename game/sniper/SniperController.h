// The player's side of a sniper mission: the chosen rifle and its bullets, the bullet icons, the
// scope and its zoom, and every way the mission can fail.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/ambient/Facing.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/OpBinding.h"
#include "platform/engine/ui/Slider.h"

namespace kit {
class NpcBrain;
}

namespace game {

class WeaponBehavior;
class checkEnemyDead;
class gamePlayManager;

class SniperController : public engine::Component {
 public:
  using Obj = engine::Ref<engine::SceneObject>;

  // Why a mission failed: the index into missionFailedString.
  enum Reason {
    PlayerDied = 0,
    OutOfBullets = 1,
    ShotInnocent = 2,
    TargetEscaped = 3,
    ShotOfficer = 4,
    PoliceOverrun = 5,
    InnocentKilled = 6,
    BombWentOff = 7,
  };

  static engine::Ref<SniperController> instance;
  static bool stopBool;    // while set, the frame leaves the scope as it is
  static bool reloadBool;  // kept for the scenes; nothing reads it

  Obj fpsWeapon;
  int index = 0;  // the rifle's inventory slot, from 1
  std::vector<Obj> sniper;
  std::vector<Obj> sniperImage;
  std::vector<engine::Ref<Remove>> models;
  Obj slider;
  engine::Ref<engine::Slider> zoomSlider;
  std::vector<int> levelBullets;
  int bulletIndex = 0;
  int ammo = 0;
  std::vector<Obj> bullets;
  int bulletUI = 0;
  engine::Ref<WeaponBehavior> WB;
  Obj missionFailedPanel;
  Obj missionFailHeader;
  std::vector<std::string> missionFailedString;
  engine::Ref<checkEnemyDead> ced;
  std::vector<engine::Ref<kit::NpcBrain>> ai;
  bool once = false;
  bool innocent = false;
  engine::Ref<gamePlayManager> manager;  // kept for the scenes; nothing reads it
  // Run after every shot, once its bullet is counted (the scene drops the scope for the bolt).
  std::vector<engine::OpBinding> afterShot;

  void bulletFire();
  // The weapon's report of one shot: a bullet less, the icons, then the after-shot bindings.
  void shotFired();
  void playerDie();
  void killInnocent();
  void killIn();
  void killOfficer();
  void killPolice();
  void escape();
  void PoliceMissionFail();
  void innocentDies();
  void inncentDiesTime();
  void bombBlast();
  void sliderHide2();
  void ShowFailAd();

  // A mission has one outcome. A failure is recorded at the event that causes it and refused once
  // the mission is complete; a completion is refused once it has failed. Both answer whether they
  // took.
  bool recordFailure();
  bool recordCompletion();
  bool failed() const { return outcome_ == Outcome::Failed; }
  bool complete() const { return outcome_ == Outcome::Complete; }

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

  static void describe(engine::Describe<SniperController>& d);
  static void resetStatics();

 private:
  enum class Outcome { Open, Failed, Complete };
  void fail(Reason reason);
  void calm();
  void raiseScope();
  void lowerScope();
  void clearStop() { stopBool = false; }
  engine::SceneObject* overlay() const;
  Outcome outcome_ = Outcome::Open;
  std::optional<float> keptZoom_;  // the zoom the scope comes back at once the bolt cycle is over
};

}  // namespace game
