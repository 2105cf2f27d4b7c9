// The end of a commando level: the failure and success sequences and what they settle.
#include "game/commando/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/frontend/ScreenActions.h"

namespace game {

// Both sequences first stop play the same way, with their own effect shown.
void GameController::endPlay(engine::SceneObject* effect) {
  // The flag goes up before anything is hidden, so code that tests it already sees the level as
  // over while the screen is being cleared.
  isFinishedLevel = true;
  // The stored level number picks which entry of Levels to hide, so the setting must still name
  // the level being played when this runs. Changing it first would hide a different entry and
  // leave the played one on screen.
  frontend::setShown(Levels, engine().settings().getInt(keys::Level), false);
  frontend::setShown(CrosshairCanvs, false);
  frontend::setShown(ControllerPanel, false);
  frontend::setShown(fpsWeapon, false);
  // A controller without an effect assigned passes null here, and the rest of the shutdown goes on
  // without it.
  if (effect) effect->setActive(true);
  frontend::setShown(InstanceObjects, false);
}

// Runs in two halves around a wait: play stops and the effect shows at once, then the result
// screen is filled in and time is frozen. Everything below the wait reads the settings and
// counters as they are 3.5 seconds later, not as they were at the moment of failure.
engine::Routine GameController::LevelFailed() {
  // The raw pointer is used up inside endPlay, before the coroutine suspends. After the wait
  // DefeatEffect is read again through its reference, so no plain pointer is carried across the
  // 3.5 seconds.
  endPlay(DefeatEffect.get());
  co_await engine::seconds(3.5);
  int level = engine().settings().getInt(keys::Level);
  auto& state = GameManager::Instance();
  frontend::setShown(MiniMap, false);
  frontend::setShown(DefeatEffect, false);
  frontend::setShown(LevelFail, true);
  // This is the whole stored balance, not an amount earned in the level; failing neither adds nor
  // takes coins. Each label is optional and is skipped when not assigned.
  if (FailedCoins) FailedCoins->text = std::to_string(engine().settings().getInt(keys::GameCurrency));
  if (FailedKills) FailedKills->text = std::to_string(state.KilledEnemiesCount);
  if (FailedHead) FailedHead->text = std::to_string(state.HeadShotCount);
  engine().analytics().event("LevelFailed_Screen_For Level " + std::to_string(level));
  // The flag is tested after the wait, so setting it during the effect still brings up the reason
  // text. It is cleared on use, so one setting explains one failure.
  if (IsFromInnocent) {
    frontend::setShown(FailedReasonText, true);
    IsFromInnocent = false;
  }
  // endPlay hid the crosshair before the wait; hiding it again covers anything that showed it
  // during those 3.5 seconds.
  frontend::setShown(CrosshairCanvs, false);
  engine().log().notice("Level Failed");
  engine().time().timeScale = 0;
}

// Mirrors LevelFailed, with the reward and level progress settled between showing the screen and
// filling its labels. Nothing is paid until the wait is over, so a sequence cut short during the
// effect leaves balance and progress unchanged.
engine::Routine GameController::LevelSuccess() {
  endPlay(VictoryEffect.get());
  co_await engine::seconds(3.5);
  auto& settings = engine().settings();
  int level = settings.getInt(keys::Level);
  auto& state = GameManager::Instance();
  frontend::setShown(MiniMap, false);
  frontend::setShown(VictoryEffect, false);
  frontend::setShown(SuccessScreen, true);
  engine().analytics().event("LevelWin_Screen_For Level " + std::to_string(level));
  // Level 19 is the last that pays or advances progress. Higher levels still get the success
  // screen, with an unchanged balance.
  if (level <= 19) {
    int mode = settings.getInt(keys::Mode);
    // Each of the two modes keeps its own progress key. Any other mode gives null, which skips
    // both the coins and the progress.
    const char* progress = mode == 1 ? keys::LevelInfo : mode == 2 ? keys::Level1Info : nullptr;
    if (progress) {
      // Paid on every win, replays included; only the progress below depends on whether the level
      // was won before.
      settings.addInt(keys::GameCurrency, 300);
      // Progress moves one step at a time and not past level + 1. Winning level 3 with progress 3
      // stores 4; winning it again finds 4, which is not below 4, and adds nothing.
      if (settings.getInt(progress) < level + 1) settings.addInt(progress, 1);
    }
  }
  // Must come after the reward so that the label includes it: a balance of 500 before a paid win
  // reads 800.
  if (VictoryCoins) VictoryCoins->text = std::to_string(settings.getInt(keys::GameCurrency));
  if (Victrykills) Victrykills->text = std::to_string(state.KilledEnemiesCount);
  if (VictoryHead) VictoryHead->text = std::to_string(state.HeadShotCount);
  engine().log().notice("Level Complete");
  // Time stops last, once the wait is over and every label is set.
  engine().time().timeScale = 0;
}

// The quoted names are separate from the C++ identifiers, so renaming a member does not rename
// what is exposed. Case matters: "LevelFail" is a field holding the failure screen, while
// "levelFail" is an operation. The two sequences and endPlay are not exposed here.
void GameController::describe(engine::Describe<GameController>& d) {
  using G = GameController;
  d.field("MapSpawn", &G::MapSpawn)
      .field("Env", &G::Env)
      .field("InstanceObjects", &G::InstanceObjects)
      .field("Coins500", &G::Coins500)
      .field("LowAmmo", &G::LowAmmo)
      .field("CompanionDeatheffect", &G::CompanionDeatheffect)
      .field("Killeffects", &G::Killeffects)
      .field("WhatisThat", &G::WhatisThat)
      .field("DefeatEffect", &G::DefeatEffect)
      .field("SoundOnOFF", &G::SoundOnOFF)
      .field("MusicOnOff", &G::MusicOnOff)
      .field("FailedKills", &G::FailedKills)
      .field("FailedHead", &G::FailedHead)
      .field("FailedCoins", &G::FailedCoins)
      .field("Victrykills", &G::Victrykills)
      .field("VictoryHead", &G::VictoryHead)
      .field("VictoryCoins", &G::VictoryCoins)
      .field("ControllerPanel", &G::ControllerPanel)
      .field("fpsWeapon", &G::fpsWeapon)
      .field("VictoryEffect", &G::VictoryEffect)
      .field("CompanionAi", &G::CompanionAi)
      .field("HeadshotImage", &G::HeadshotImage)
      .field("WatchVideoButton", &G::WatchVideoButton)
      .field("CrosshairCanvs", &G::CrosshairCanvs)
      .field("Levels", &G::Levels)
      .field("Spawnpoints", &G::Spawnpoints)
      .field("FpsPlyer", &G::FpsPlyer)
      .field("time", &G::time)
      .field("timer", &G::timer)
      .field("isFinishedLevel", &G::isFinishedLevel)
      .field("min", &G::min)
      .field("sec", &G::sec)
      .field("minsString", &G::minsString)
      .field("secString", &G::secString)
      .field("DeadEnemiesCount", &G::DeadEnemiesCount)
      .field("TotalEnemies", &G::TotalEnemies)
      .field("TotalLevelEnemies", &G::TotalLevelEnemies)
      .field("SuccessScreen", &G::SuccessScreen)
      .field("LevelFail", &G::LevelFail)
      .field("PauseScreen", &G::PauseScreen)
      .field("MiniMap", &G::MiniMap)
      .field("HEALTHbAR", &G::HEALTHbAR)
      .field("IsFromInnocent", &G::IsFromInnocent)
      .field("FailedReasonText", &G::FailedReasonText)
      .field("AmmoTexting", &G::AmmoTexting)
      .field("Coins", &G::Coins)
      .field("Currentmission", &G::Currentmission)
      .field("CurrentWeapon", &G::CurrentWeapon)
      .op("ShowEnemykillEffect", &G::ShowEnemykillEffect)
      .op("Show500Coins", &G::Show500Coins)
      .op("ShowCompanionisdead", &G::ShowCompanionisdead)
      .op("PlayheadShotSound", &G::PlayheadShotSound)
      .op("ShowLowAmmo", &G::ShowLowAmmo)
      .op("PlayWhatIsThat", &G::PlayWhatIsThat)
      .op("levelFail", &G::levelFail)
      .op("PauseGame", &G::PauseGame)
      .op("ResumeGame", &G::ResumeGame)
      .op("SoundOn", &G::SoundOn)
      .op("SoundOff", &G::SoundOff)
      .op("MusicOn", &G::MusicOn)
      .op("MusicOff", &G::MusicOff)
      .op("GiveKnife", &G::GiveKnife)
      .op("GivePistol", &G::GivePistol)
      .op("SelectDefaultWeapon", &G::SelectDefaultWeapon)
      .op("ShowRewardedVideo", &G::ShowRewardedVideo)
      .op("GiveReward", &G::GiveReward)
      .op("replay", &G::replay)
      .op("moveToHome", &G::moveToHome)
      .op("moveToSelection", &G::moveToSelection)
      .op("moveToNextLevel", &G::moveToNextLevel)
      .op("ModeSelection", &G::ModeSelection)
      .op("Goback", &G::Goback)
      .op("RateUs", &G::RateUs)
      .op("MoreGames", &G::MoreGames)
      .op("Prvacypolicy", &G::Prvacypolicy);
}

}  // namespace game
