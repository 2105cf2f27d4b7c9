// The mission controller: set-up, the frame's head-up display and clock, reports and buttons.
#include "game/commando/GameController.h"

#include <array>

#include "game/ads/AdManager.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/core/SoundManager.h"
#include "game/core/Volume.h"
#include "game/frontend/ScreenActions.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/Saturate.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WaveSpawner.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/touch/TouchControls.h"

namespace game {

namespace {
// Runs one commando mission from set-up to its end. onCreate reads the stored level, places the
// player, sets the clock and the kill target, then fills static hooks through which NPCs, hit
// boxes and the player report back. A death report raises the kill count in GameManager, and
// onUpdate compares that count with TotalLevelEnemies, while runClock counts down to failure.
// isFinishedLevel is shared by the win check, the clock, levelFail and the pause key, so that a
// finished mission is not ended twice or paused. Stored settings carry coins, head shots and the
// ad reward between these steps.
constexpr int kLastLevel = 19;
// In seconds: the clock starts from 33 minutes 20 seconds.
constexpr float kStartTimer = 2000;

kit::PlayerController* playerOf(const GameController::ObjectRef& player) {
  return player ? player->get<kit::PlayerController>() : nullptr;
}

std::string twoDigits(int v) {
  std::string digits = std::to_string(v);
  // 7 becomes "07" and 12 stays as it is.
  if (v <= 9) digits.insert(digits.begin(), '0');
  return digits;
}
}  // namespace

// Level 0 needs 5 kills, level 1 needs 8 and level 19 needs 26. Outside 0 to 19 the answer is 0,
// but onCreate asks only for levels in that range.
int GameController::killsNeeded(int level) {
  if (level < 0 || level > kLastLevel) return 0;
  return level == 0 ? 5 : level + 7;
}

// ---- set-up ----------------------------------------------------------------------------------

void GameController::onCreate() {
  if (Env && MapSpawn) {
    engine::SceneObject* env = Env.get();
    // The copy takes its place from MapSpawn but keeps Env's own rotation.
    engine().instantiate(*env, MapSpawn->transform.position(), env->transform.rotation());
  }
  frontend::playSound(&SoundManager::StopBgMusic);
  // The line said at the first sight of an enemy is made now, not in the middle of the fight.
  if (auto* audio = engine::AudioSystem::of(engine())) audio->resolve(WhatisThat, engine().log());
  // The counts live in GameManager, not in this controller, so a new mission must zero them or it
  // would start with the last one's kills.
  GameManager::Instance().KilledEnemiesCount = 0;
  GameManager::Instance().HeadShotCount = 0;

  int level = engine().settings().getInt(keys::Level);
  engine().log().info("Level No . : " + std::to_string(level));
  engine().analytics().event("Gameplay_Screen_For Level " + std::to_string(level));
  if (level >= 0 && level <= kLastLevel) {
    // A level whose group or spawn point the map doesn't have shows none and moves nobody.
    frontend::setShown(Levels, level, true);
    if (engine::SceneObject* spawn = frontend::entry(Spawnpoints, level); spawn && FpsPlyer)
      FpsPlyer->transform.setPosition(spawn->transform.position());
    timer = kStartTimer;
    TotalLevelEnemies = killsNeeded(level);
  }
  // Widened before adding 1, so that even the largest stored int does not overflow. Level 0 is
  // shown as mission 1.
  frontend::showText(Currentmission, std::to_string(static_cast<long long>(level) + 1));
  // Installed after the counts are zeroed, so no report can be lost to the reset.
  installReports();
  invoke(&GameController::playGoodLuckSound, 1.0f);
}

void GameController::playGoodLuckSound() {
  if (auto* source = get<engine::AudioSource>()) source->setEnabled(true);
  if (!CompanionAi) return;
  if (engine::SceneObject* spawn = frontend::entry(Spawnpoints, engine().settings().getInt(keys::Level))) {
    engine::Vec3 at = spawn->transform.position() + kCompanionBeside;
    // Spawn points stand above the ground (the player drops onto it); a walker stands on it.
    auto* nav = engine().service<engine::Navigation>();
    if (const engine::NavMesh* mesh = nav && CompanionAi->get<engine::NavAgent>() ? nav->mesh() : nullptr)
      if (auto ground = mesh->nearestPoint(at, 2)) at = *ground;
    CompanionAi->transform.setPosition(at);
  }
  // Switched on last, so the companion first appears already in place. Without a spawn point it
  // appears where the scene has it.
  CompanionAi->setActive(true);
}

void GameController::installReports() {
  // The hooks are static and could be called after this object is gone. The Ref then tests false
  // and the report is dropped, where a plain this would dangle.
  engine::Ref<GameController> self(this);
  kit::NpcHealth::deathReport = [self](kit::NpcHealth& npc) {
    if (self) self->onNpcDeath(npc);
  };
  kit::HitBox::hitReport = [self](kit::HitBox& box) {
    if (!self || !box.isHead()) return;
    self->PlayheadShotSound();
    ++GameManager::Instance().HeadShotCount;
    // The stored count is what the rank check reads.
    self->engine().settings().addInt(keys::HeadShots, 1);
  };
  kit::PlayerController::deathReport = [self](kit::PlayerController& player) {
    if (self && !player.sniperMode) self->levelFail();
  };
  // The line is played once per player: metalOnce is set with it and turns away later looks at
  // Metal.
  kit::PlayerController::lookReport = [self](kit::PlayerController& player) {
    if (!self || player.forwardHitTag != "Metal" || player.metalOnce) return;
    self->PlayWhatIsThat();
    player.setMetalOnce();
  };
}

// The hooks outlast the controller, so they are emptied with it.
void GameController::onDestroy() {
  kit::NpcHealth::deathReport = nullptr;
  kit::HitBox::hitReport = nullptr;
  kit::PlayerController::deathReport = nullptr;
  kit::PlayerController::lookReport = nullptr;
}

void GameController::onNpcDeath(kit::NpcHealth& npc) {
  if (npc.isCompanion) {
    ShowCompanionisdead();
    return;
  }
  // A second report for the same NPC stops here, so it pays and counts once.
  if (npc.counted) return;
  ShowEnemykillEffect();
  Show500Coins();
  int kills = ++GameManager::Instance().KilledEnemiesCount;
  // Kills 2, 4, 6 and so on each call for the next wave; odd kills do not.
  if (kills % 2 == 0)
    if (engine::SceneObject* waves = engine().find("Wave Manager"))
      if (auto* spawner = waves->get<kit::WaveSpawner>()) spawner->SpawnNextWave();
  npc.counted = true;
  if (!GameManager::Instance().IsSniperMode && npc.miniMapMarker) npc.miniMapMarker->setActive(false);
}

// ---- every frame -----------------------------------------------------------------------------

void GameController::onUpdate() {
  auto& state = GameManager::Instance();
  frontend::showText(TotalEnemies, std::to_string(TotalLevelEnemies));
  frontend::showText(DeadEnemiesCount, std::to_string(state.KilledEnemiesCount));
  frontend::showText(Coins, std::to_string(engine().settings().getInt(keys::GameCurrency)));
  showAmmo();
  // The bar works in whole points out of 100, so 50 points give 0.5.
  if (HEALTHbAR)
    if (auto* player = playerOf(FpsPlyer))
      HEALTHbAR->fillAmount = static_cast<float>(engine::toInt(player->hitPoints)) / 100.0f;
  // The sequence marks the level finished as it starts, so it starts once.
  if (state.KilledEnemiesCount >= TotalLevelEnemies && !isFinishedLevel)
    startRoutine("LevelSuccess", LevelSuccess());
  // Runs after the win check, which therefore comes first when the last kill and the end of the
  // clock meet in one frame.
  runClock();
  LevelMaker();
  // The pause key (Esc on a keyboard) pauses and resumes, as the pause screen's buttons do.
  if (auto* controls = touch::controls(engine());
      controls && controls->pressed(touch::Control::Pause) && !isFinishedLevel)
    PauseScreen && PauseScreen->activeSelf() ? ResumeGame() : PauseGame();
}

void GameController::showAmmo() {
  if (!CurrentWeapon || !fpsWeapon || !fpsWeapon->activeInHierarchy()) return;
  engine::SceneObject* holder = engine().find("FPS Weapons");
  auto* inventory = holder ? holder->get<kit::WeaponInventory>() : nullptr;
  if (!inventory) return;
  CurrentWeapon = inventory->weapon(inventory->startingSlot);
  if (auto* weapon = CurrentWeapon ? CurrentWeapon->get<WeaponBehavior>() : nullptr)
    frontend::showText(AmmoTexting, std::to_string(weapon->bulletsLeft));
}

void GameController::runClock() {
  if (!isFinishedLevel) {
    if (timer > 0) {
      timer -= engine().time().deltaTime;
      int t = engine::toInt(timer);
      // A timer at 125 gives min 2 and sec 5, shown as "02 : 05".
      min = t / 60;
      sec = t % 60;
      minsString = twoDigits(min);
      secString = twoDigits(sec);
      // Set under 10 seconds and not cleared here, so the label stays red.
      if (timer < 10) clockRed_ = true;
      if (auto* label = time ? time->get<engine::Text>() : nullptr) {
        label->text = minsString + " : " + secString;
        if (clockRed_) label->color = {1, 0, 0, 1};
      }
    } else {
      // Reached on the frame after the timer falls to zero or below. The flag is set before the
      // routine starts, so the next frame cannot start it again.
      isFinishedLevel = true;
      startRoutine("LevelFailed", LevelFailed());
    }
  }
  // Outside the finished test, so a reward still arrives once the level has ended. The key goes
  // back to 0 so that one video heals once.
  if (engine().settings().getInt(keys::ForhealthFunc) == 1) {
    GiveReward();
    engine().settings().setInt(keys::ForhealthFunc, 0);
  }
}

void GameController::LevelMaker() {
  auto& s = engine().settings();
  // levelNumber is the head-shot total for the next rank, not a mission. With 12 head shots and a
  // threshold of 5, one call raises it to 10, the next to 15, and then it stops, two ranks higher.
  if (s.getInt(keys::HeadShots) >= s.getInt(keys::levelNumber)) {
    s.addInt(keys::PlayerLevel, 1);
    s.addInt(keys::levelNumber, 5);
  }
}

// ---- reports and banners ---------------------------------------------------------------------

void GameController::ShowEnemykillEffect() {
  frontend::setShown(Killeffects, engine().random().rangeInt(0, 4), true);
  invoke(&GameController::HidekillEffects, 1.0f);
}

void GameController::HidekillEffects() {
  // The random pick is not remembered, so all the effects are hidden.
  for (auto& e : Killeffects) frontend::setShown(e, false);
}

void GameController::Show500Coins() {
  frontend::setShown(Coins500, true);
  invoke(&GameController::Hide500Coin, 1.0f);
}

void GameController::Hide500Coin() {
  frontend::setShown(Coins500, false);
  // The coins are paid here, as the banner goes, so the total rises about a second after the kill.
  engine().settings().addInt(keys::GameCurrency, 500);
}

void GameController::ShowCompanionisdead() {
  frontend::setShown(CompanionDeatheffect, true);
  invoke(&GameController::Hideeffect, 5.0f);
}

void GameController::Hideeffect() { frontend::setShown(CompanionDeatheffect, false); }

void GameController::PlayheadShotSound() {
  frontend::setShown(HeadshotImage, true);
  invoke(&GameController::headShotTextEnablefasle, 1.0f);
}

void GameController::headShotTextEnablefasle() { frontend::setShown(HeadshotImage, false); }

void GameController::ShowLowAmmo() {
  frontend::setShown(LowAmmo, true);
  invoke(&GameController::HideLowAmmo, 1.0f);
}

void GameController::HideLowAmmo() { frontend::setShown(LowAmmo, false); }

void GameController::PlayWhatIsThat() {
  if (auto* source = get<engine::AudioSource>()) source->playOneShot(WhatisThat, 1.0f);
}

void GameController::levelFail() {
  // A level already won or lost stays as it ended.
  if (!isFinishedLevel) startRoutine("LevelFailed", LevelFailed());
}

// ---- buttons ---------------------------------------------------------------------------------

void GameController::PauseGame() {
  frontend::setShown(MiniMap, false);
  frontend::setShown(CrosshairCanvs, false);
  // The pause key reads this screen's active state to choose between pausing and resuming.
  frontend::setShown(PauseScreen, true);
  engine().time().timeScale = 0;
}

void GameController::ResumeGame() {
  engine().time().timeScale = 1;
  frontend::setShown(PauseScreen, false);
  frontend::setShown(MiniMap, true);
  frontend::setShown(CrosshairCanvs, true);
}

void GameController::SoundOn() {
  // Entry 0 is shown while sound is off and entry 1 while it is on; MusicOnOff uses the same
  // order.
  frontend::setShown(SoundOnOFF, 0, false);
  frontend::setShown(SoundOnOFF, 1, true);
  setMasterVolume(engine(), 1);
}

void GameController::SoundOff() {
  frontend::setShown(SoundOnOFF, 0, true);
  frontend::setShown(SoundOnOFF, 1, false);
  setMasterVolume(engine(), 0);
}

void GameController::MusicOn() {
  frontend::setShown(MusicOnOff, 0, false);
  frontend::setShown(MusicOnOff, 1, true);
  frontend::playSound(&SoundManager::PlayBgSound);
}

void GameController::MusicOff() {
  frontend::setShown(MusicOnOff, 0, true);
  frontend::setShown(MusicOnOff, 1, false);
  frontend::playSound(&SoundManager::StopBgMusic);
}

void GameController::selectSlot(int slot) {
  engine::SceneObject* holder = engine().find("FPS Weapons");
  if (auto* inventory = holder ? holder->get<kit::WeaponInventory>() : nullptr) inventory->selectWeapon(slot);
}

void GameController::GiveKnife() { selectSlot(1); }
void GameController::GivePistol() { selectSlot(2); }
void GameController::SelectDefaultWeapon() { selectSlot(engine().settings().getInt(keys::SelectedGunIndex)); }
// The rewarded video pays through the stored key the clock polls, so the health comes the frame
// after the video has been watched to the end.
void GameController::ShowRewardedVideo() {
  GameManager::Instance().IsForHealth = true;
  if (AdManager* ads = AdManager::Instance(engine()))
    ads->ShowRewardedVideo(*this, [this] { engine().settings().setInt(keys::ForhealthFunc, 1); });
}

void GameController::GiveReward() {
  frontend::setShown(WatchVideoButton, false);
  // Sets the health to 100, a full bar, whatever was left; it does not add.
  if (auto* player = playerOf(FpsPlyer)) player->hitPoints = 100;
}

// Loading the same scene again builds a new controller, whose onCreate zeroes the counts.
void GameController::replay() { frontend::goToScene(engine(), engine().scene().name()); }
void GameController::moveToHome() { frontend::goToScene(engine(), "MainMenu"); }
void GameController::moveToSelection() { frontend::goToScene(engine(), "MainMenu"); }
void GameController::moveToNextLevel() { frontend::goToScene(engine(), "LevelSelection"); }
void GameController::ModeSelection() { frontend::goToScene(engine(), "ModeSelection"); }
void GameController::Goback() { frontend::goToScene(engine(), "LEVEL"); }

void GameController::RateUs() {
  frontend::playSound(&SoundManager::OnButtonPressedSound);
  frontend::openStorePage(engine());
}

void GameController::MoreGames() {
  frontend::playSound(&SoundManager::PlayMainmenuClick);
  frontend::openNamedLink(engine(), "developer1");
}

void GameController::Prvacypolicy() {
  frontend::playSound(&SoundManager::PlayMainmenuClick);
  frontend::openNamedLink(engine(), "privacy1");
}

}  // namespace game
