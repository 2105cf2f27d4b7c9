// The mission controller of a commando level: set-up, head-up display, clock, win and loss, the
// reports of the player and NPC kit, short banners, and the mission's buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace kit {
class HitBox;
class NpcHealth;
class PlayerController;
}  // namespace kit

namespace game {

class GameController : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;
  using TextRef = engine::Ref<engine::Text>;

  ObjectRef MapSpawn;
  engine::TemplateRef Env;
  ObjectRef InstanceObjects;
  ObjectRef Coins500;
  ObjectRef LowAmmo;
  ObjectRef CompanionDeatheffect;
  std::vector<ObjectRef> Killeffects;
  engine::AudioClipRef WhatisThat;
  ObjectRef DefeatEffect;
  std::vector<ObjectRef> SoundOnOFF;
  std::vector<ObjectRef> MusicOnOff;
  TextRef FailedKills, FailedHead, FailedCoins;
  TextRef Victrykills, VictoryHead, VictoryCoins;
  ObjectRef ControllerPanel;
  ObjectRef fpsWeapon;
  ObjectRef VictoryEffect;
  ObjectRef CompanionAi;
  // Where the companion joins the player at the level's spawn point.
  static constexpr engine::Vec3 kCompanionBeside{3, 0, 0};
  ObjectRef HeadshotImage;
  ObjectRef WatchVideoButton;
  ObjectRef CrosshairCanvs;
  std::vector<ObjectRef> Levels;
  std::vector<ObjectRef> Spawnpoints;
  ObjectRef FpsPlyer;
  ObjectRef time;  // the level clock's label
  float timer = 1000;
  bool isFinishedLevel = false;
  int min = 0, sec = 0;
  std::string minsString, secString;
  TextRef DeadEnemiesCount;
  TextRef TotalEnemies;
  int TotalLevelEnemies = 0;
  ObjectRef SuccessScreen, LevelFail, PauseScreen;
  ObjectRef MiniMap;
  engine::Ref<engine::Image> HEALTHbAR;
  bool IsFromInnocent = false;
  ObjectRef FailedReasonText;
  TextRef AmmoTexting;
  TextRef Coins;
  TextRef Currentmission;
  ObjectRef CurrentWeapon;

  // Kills that win a level, by level number.
  static int killsNeeded(int level);

  // Reports and banners.
  void ShowEnemykillEffect();
  void Show500Coins();
  void ShowCompanionisdead();
  void PlayheadShotSound();
  void ShowLowAmmo();
  void PlayWhatIsThat();
  void levelFail();

  // Buttons.
  void PauseGame();
  void ResumeGame();
  void SoundOn();
  void SoundOff();
  void MusicOn();
  void MusicOff();
  void GiveKnife();
  void GivePistol();
  void SelectDefaultWeapon();
  void ShowRewardedVideo();
  void GiveReward();
  void replay();
  void moveToHome();
  void moveToSelection();
  void moveToNextLevel();
  void ModeSelection();
  void Goback();
  void RateUs();
  void MoreGames();
  void Prvacypolicy();

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

  static void describe(engine::Describe<GameController>& d);

 private:
  // Delayed steps.
  void HidekillEffects();
  void Hide500Coin();
  void Hideeffect();
  void headShotTextEnablefasle();
  void HideLowAmmo();
  void playGoodLuckSound();

  // The level outcome.
  engine::Routine LevelFailed();
  engine::Routine LevelSuccess();
  void endPlay(engine::SceneObject* effect);

  void installReports();
  void onNpcDeath(kit::NpcHealth& npc);
  void runClock();
  void LevelMaker();
  void showAmmo();
  void selectSlot(int slot);
  bool clockRed_ = false;
};

}  // namespace game
