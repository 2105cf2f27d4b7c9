// The mission controller on a small map built in code: set-up, clock, reports, buttons and outcome.
#include <gtest/gtest.h>

#include <limits>

#include "game/Registration.h"
#include "game/commando/GameController.h"
#include "game/core/GameManager.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WaveSpawner.h"
#include "support/Harness.h"

using namespace game;
using engine::SceneObject;

namespace {

// Plays missions of the controller on a map built in code. A Map stores the level and mode, fills
// in the controller's fields while its object is inactive, then activates it, so set-up has run
// when the constructor returns. The tests kill enemies, set the clock or call the button methods,
// and advance the harness past the delayed payments and screens. Results are read from the scene
// objects, the settings and the log, while kills and head shots are counted in the shared
// GameManager.
constexpr int kLevels = 15;

struct Map {
  harness::Harness h;
  GameController* gc = nullptr;
  kit::PlayerController* player = nullptr;
  kit::WaveSpawner* waves = nullptr;
  std::vector<kit::NpcHealth*> enemies;  // of the stored level's group
  kit::NpcHealth* companion = nullptr;

  SceneObject& make(const std::string& name, bool active = true) {
    SceneObject& o = h.engine().createObject(name);
    o.setActive(active);
    return o;
  }
  engine::Text& label(const std::string& name) { return make(name).add<engine::Text>(); }

  explicit Map(int level, int mode = 1) {
    game::registerAll(h.engine().registry());
    engine::addAudio(h.engine(), std::string(GAME_SOURCE_DIR) + "/content");
    // Stored before the controller is activated, because its set-up reads the level and mode from
    // here.
    h.settings().setInt("Level", level);
    h.settings().setInt("Mode", mode);
    // Inactive until the end of the constructor: the controller must not set up a level while its
    // fields are still empty.
    SceneObject& root = make("GameController", false);
    gc = &root.add<GameController>();
    // These start hidden, so a test that finds one active knows the controller showed it.
    for (auto* field : {&gc->Coins500, &gc->LowAmmo, &gc->CompanionDeatheffect, &gc->DefeatEffect,
                        &gc->VictoryEffect, &gc->HeadshotImage, &gc->SuccessScreen, &gc->LevelFail,
                        &gc->PauseScreen, &gc->FailedReasonText, &gc->WatchVideoButton})
      *field = &make("Hidden", false);
    for (auto* field :
         {&gc->MiniMap, &gc->CrosshairCanvs, &gc->ControllerPanel, &gc->fpsWeapon, &gc->InstanceObjects})
      *field = &make("Shown");
    for (int i = 0; i < 4; ++i) gc->Killeffects.emplace_back(&make("Kill", false));
    gc->time = &make("Clock");
    gc->time->add<engine::Text>();
    gc->TotalEnemies = &label("Total");
    gc->DeadEnemiesCount = &label("Dead");
    gc->Coins = &label("Coins");
    gc->Currentmission = &label("Mission");
    gc->FailedCoins = &label("FailedCoins");
    gc->FailedKills = &label("FailedKills");
    gc->VictoryCoins = &label("VictoryCoins");
    gc->Victrykills = &label("VictoryKills");
    SceneObject& p = make("FPS Player");
    player = &p.add<kit::PlayerController>();
    gc->FpsPlyer = &p;
    for (int i = 0; i < kLevels; ++i) {
      SceneObject& group = make("Level" + std::to_string(i), false);
      // A group holds exactly as many enemies as its level needs, so killing the whole group wins.
      // A level from 15 up has no group and leaves enemies empty.
      for (int e = 0; e < GameController::killsNeeded(i); ++e) {
        auto& npc = h.engine().createObject("Enemy", &group).add<kit::NpcHealth>();
        if (i == level) enemies.push_back(&npc);
      }
      gc->Levels.emplace_back(&group);
      SceneObject& spawn = make("Spawn");
      // The x position tells the level: spawn point 3 stands at x = 30.
      spawn.transform.setPosition({10.0f * static_cast<float>(i), 0, 5});
      gc->Spawnpoints.emplace_back(&spawn);
    }
    SceneObject& buddy = make("Companion", false);
    companion = &buddy.add<kit::NpcHealth>();
    companion->isCompanion = true;
    gc->CompanionAi = &buddy;
    waves = &make("Wave Manager").add<kit::WaveSpawner>();
    for (int i = 0; i < 10; ++i) waves->waves.emplace_back(&make("Wave", false));
    root.setActive(true);
  }

  std::string clock() { return gc->time->get<engine::Text>()->text; }
  void kill(int n) {
    // Starts from the first enemy on each call, so a second call would hit the same ones again.
    // Asking for more than the group holds throws from at().
    for (int i = 0; i < n; ++i) enemies.at(static_cast<std::size_t>(i))->applyDamage(1000);
  }
  int currency() { return h.settings().getInt("GameCurrency"); }
};

}  // namespace

TEST(GameController, KillsNeededByLevel) {
  // From level 1 the listed counts are level + 7, so 14 gives 21, while level 0 stands apart with
  // 5. Outside 0 to 19 the answer is 0.
  const std::pair<int, int> table[] = {{0, 5}, {1, 8}, {2, 9}, {14, 21}, {19, 26}, {20, 0}, {-1, 0}};
  for (auto [level, kills] : table) EXPECT_EQ(GameController::killsNeeded(level), kills) << level;
}

TEST(GameController, SetUpShowsTheLevelAndPlacesThePlayer) {
  Map m(3);
  EXPECT_TRUE(m.gc->Levels[3]->activeSelf());
  EXPECT_FALSE(m.gc->Levels[2]->activeSelf());
  EXPECT_EQ(m.player->transform().position(), m.gc->Spawnpoints[3]->transform.position());
  EXPECT_EQ(m.gc->timer, 2000);
  EXPECT_EQ(m.gc->TotalLevelEnemies, 10);
  // The player sees levels counted from 1, while the log and analytics below keep the index 3.
  EXPECT_EQ(m.gc->Currentmission->text, "4");
  EXPECT_TRUE(m.h.logged("Level No . : 3"));
  EXPECT_EQ(m.h.engine().analytics().events().back(), "Gameplay_Screen_For Level 3");
  // The companion joins after one second, 3 units along x from the spawn point: 30 + 3 = 33.
  m.h.advance(1.0);
  EXPECT_TRUE(m.gc->CompanionAi->activeSelf());
  EXPECT_EQ(m.gc->CompanionAi->transform.position(), (engine::Vec3{33, 0, 5}));
}

TEST(GameController, LevelWithoutAGroupOrPastTheListMovesNobody) {
  // Level 16 needs 23 kills but has no group or spawn point here; level 25 needs none and counts
  // as won.
  for (int level : {16, 25}) {
    Map m(level);
    EXPECT_EQ(m.player->transform().position(), engine::Vec3{}) << level;
    for (auto& g : m.gc->Levels) EXPECT_FALSE(g->activeSelf()) << level;
    m.h.advance(1.5);                      // the companion's move finds no spawn point
    bool clockStood = m.gc->timer < 1001;  // a level past the list is won at once
    EXPECT_EQ(clockStood, level > 19) << level;
  }
}

TEST(GameController, ClockCountsDownAndTurnsRed) {
  Map m(0);
  m.h.frames(1);
  // After one frame slightly less than 2000 s are left. Fractions are dropped, so 1999 s show as
  // 33 minutes and 19 seconds.
  EXPECT_EQ(m.clock(), "33 : 19");
  // The extra sixtieth is used up by the next frame, leaving 9.5 s, which show as 9.
  m.gc->timer = 9.5f + 1.0f / 60.0f;
  m.h.frames(1);
  EXPECT_EQ(m.clock(), "00 : 09");
  EXPECT_EQ(m.gc->time->get<engine::Text>()->color, (engine::Color{1, 0, 0, 1}));
}

// Hit points and a clock past the int range show at the range's end instead of converting undefined.
TEST(GameController, HitPointsAndTimePastTheIntRangeShowAtItsLimit) {
  Map m(0);
  m.gc->HEALTHbAR = &m.make("Health").add<engine::Image>();
  // Above the largest int, 2147483647, so the bar is filled from that limit divided by 100.
  m.player->hitPoints = 3e9f;
  m.gc->timer = 5e9f;
  m.h.frames(1);
  EXPECT_FLOAT_EQ(m.gc->HEALTHbAR->fillAmount, static_cast<float>(std::numeric_limits<int>::max()) / 100.0f);
  // 2147483647 s are 35791394 minutes and 7 seconds.
  EXPECT_EQ(m.clock(), std::to_string(std::numeric_limits<int>::max() / 60) + " : 07");
}

TEST(GameController, PausingKeepsTheClock) {
  Map m(0);
  m.h.frames(1);
  m.gc->PauseGame();
  float before = m.gc->timer;
  m.h.advance(3);
  // Exact equality: not even one frame's worth may be lost during the pause.
  EXPECT_EQ(m.gc->timer, before);
  EXPECT_TRUE(m.gc->PauseScreen->activeSelf());
  m.gc->ResumeGame();
  m.h.frames(1);
  EXPECT_LT(m.gc->timer, before);
  EXPECT_FALSE(m.gc->PauseScreen->activeSelf());
}

TEST(GameController, KillsPayAfterASecondAndEverySecondKillAsksForAWave) {
  // Level 1 needs 8 kills, so four of them cannot end the mission and mix its reward into the
  // balance.
  Map m(1);
  m.h.frames(1);
  int start = m.currency();
  std::vector<int> wavesAfterKill;
  for (int i = 0; i < 4; ++i) {
    m.enemies[static_cast<std::size_t>(i)]->applyDamage(1000);
    wavesAfterKill.push_back(m.waves->wavesSpawned);
  }
  // The wave is asked for within the kill itself, at the second and fourth; no frame runs between
  // the kills.
  EXPECT_EQ(wavesAfterKill, (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(GameManager::Instance().KilledEnemiesCount, 4);
  EXPECT_EQ(m.currency(), start);
  m.h.advance(1.0);
  // Four kills at 500 each, paid together once their second is over.
  EXPECT_EQ(m.currency(), start + 2000);
  EXPECT_FALSE(m.gc->Coins500->activeSelf());
}

TEST(GameController, KillJustBeforeLeavingPaysNothing) {
  Map m(1);
  m.kill(1);
  // Half of the second before payment; the change of scene must cancel the rest of the wait.
  m.h.advance(0.5);
  m.h.engine().newScene("MainMenu");
  m.h.advance(2);
  EXPECT_EQ(m.currency(), 0);
}

TEST(GameController, CompanionDeathShowsItsBannerAndCountsNothing) {
  Map m(0);
  // The companion is hidden until its first second is over.
  m.h.advance(1.0);
  m.companion->applyDamage(1000);
  EXPECT_TRUE(m.gc->CompanionDeatheffect->activeSelf());
  // The banner stays for 5 s: still there at 4.9, gone at 5.1.
  m.h.advance(4.9);
  EXPECT_TRUE(m.gc->CompanionDeatheffect->activeSelf());
  m.h.advance(0.2);
  EXPECT_FALSE(m.gc->CompanionDeatheffect->activeSelf());
  EXPECT_EQ(GameManager::Instance().KilledEnemiesCount, 0);
  EXPECT_FALSE(m.gc->isFinishedLevel);
}

TEST(GameController, EveryHeadHitCountsAHeadShot) {
  Map m(0);
  auto& head = m.h.engine().createObject("Head", &m.enemies[0]->object()).add<kit::HitBox>();
  head.damageMultiplier = 10;
  auto& arm = m.h.engine().createObject("Arm", &m.enemies[0]->object()).add<kit::HitBox>();
  head.applyDamage(1);
  head.applyDamage(1);
  arm.applyDamage(1);
  // Hits are counted, not kills: two on the same enemy make 2, and the arm adds none.
  EXPECT_EQ(GameManager::Instance().HeadShotCount, 2);
  EXPECT_TRUE(m.gc->HeadshotImage->activeSelf());
}

struct OutcomeCase {
  // Progress is the stored count of unlocked levels before and after the win; paid is the reward
  // for winning, without the kill bonuses.
  int mode, level, progressBefore, progressAfter, paid;
};

TEST(GameController, WinningSettlesTheEpisode) {
  // Winning level 3 raises a progress of 3 to 4, but a replay with 4 stored leaves it at 4. Mode 2
  // keeps its progress under a key of its own. Mode 0 neither unlocks nor pays.
  const OutcomeCase cases[] = {
      {1, 3, 3, 4, 300}, {1, 3, 4, 4, 300}, {2, 14, 14, 15, 300}, {1, 0, 0, 1, 300}, {0, 3, 3, 3, 0}};
  for (const auto& c : cases) {
    Map m(c.level, c.mode);
    const char* key = c.mode == 2 ? "Level1Info" : "LevelInfo";
    m.h.settings().setInt(key, c.progressBefore);
    m.kill(GameController::killsNeeded(c.level));
    m.h.advance(1.0);  // the kill bonuses are paid
    // Read after the kill bonuses and before the reward, so the difference below is the reward
    // alone.
    int before = m.currency();
    m.h.frames(1);
    EXPECT_TRUE(m.gc->isFinishedLevel);
    EXPECT_TRUE(m.gc->VictoryEffect->activeSelf());
    // The success screen, the reward and the stopped clock come after a delay that starts with the
    // victory effect.
    m.h.advance(3.5);
    EXPECT_TRUE(m.gc->SuccessScreen->activeSelf()) << c.level;
    EXPECT_EQ(m.h.settings().getInt(key), c.progressAfter) << c.mode << "/" << c.level;
    EXPECT_EQ(m.currency() - before, c.paid);
    EXPECT_EQ(m.gc->VictoryCoins->text, std::to_string(m.currency()));
    EXPECT_EQ(m.h.engine().time().timeScale, 0.0f);
    // A death after the win starts nothing.
    m.player->applyDamage(1000);
    EXPECT_FALSE(m.gc->LevelFail->activeSelf());
  }
}

TEST(GameController, DeathFailsWithTheBalanceAndTheReasonOnlyWhenSet) {
  for (bool innocent : {false, true}) {
    Map m(1);
    m.gc->IsFromInnocent = innocent;
    m.kill(1);
    // Lets the kill's 500 arrive, so that the failure screen has a balance to show.
    m.h.advance(1.0);
    m.player->applyDamage(1000);
    EXPECT_TRUE(m.gc->DefeatEffect->activeSelf());
    EXPECT_FALSE(m.gc->fpsWeapon->activeSelf());
    m.h.advance(3.5);
    EXPECT_TRUE(m.gc->LevelFail->activeSelf());
    EXPECT_EQ(m.gc->FailedCoins->text, "500");
    // The second pass expects 1 again, so the kill count has to start afresh with a new mission.
    EXPECT_EQ(m.gc->FailedKills->text, "1");
    EXPECT_EQ(m.gc->FailedReasonText->activeSelf(), innocent);
    // Cleared once used, so the reason cannot show up again on a later failure.
    EXPECT_FALSE(m.gc->IsFromInnocent);
    EXPECT_TRUE(m.h.logged("Level Failed"));
    EXPECT_EQ(m.h.engine().analytics().events().back(), "LevelFailed_Screen_For Level 1");
    EXPECT_EQ(m.h.settings().getInt("LevelInfo"), 0);
  }
}

TEST(GameController, RunningOutOfTimeFails) {
  Map m(0);
  m.gc->timer = 0.05f;
  // The clock runs out within a few frames; the rest of the 4 s covers the delay before the
  // failure screen.
  m.h.advance(4);
  EXPECT_TRUE(m.gc->LevelFail->activeSelf());
  EXPECT_FALSE(m.gc->SuccessScreen->activeSelf());
}

TEST(GameController, NavigationRestoresTimeAndLoadsByName) {
  Map m(0);
  // Pausing first stops time, which gives Goback something to restore.
  m.gc->PauseGame();
  m.gc->Goback();
  EXPECT_EQ(m.h.engine().time().timeScale, 1.0f);
  EXPECT_TRUE(m.h.logged("Scene 'LEVEL'"));  // no scenes in this fixture: the name is only logged
  m.gc->RateUs();
  EXPECT_EQ(m.h.engine().links().opened().back(),
            m.h.engine().app().link("store") + m.h.engine().app().identifier);
}
