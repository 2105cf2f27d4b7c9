// The game state, the sound service across scene loads, the pause switch and the sniper balances.
#include <gtest/gtest.h>

#include "game/Registration.h"
#include "game/core/CoinsManager.h"
#include "game/core/GameManager.h"
#include "game/core/PauseSoundOnOff.h"
#include "game/core/SoundManager.h"
#include "platform/engine/audio/AudioSystem.h"
#include "support/Harness.h"

using namespace game;

namespace {

// Each test gets its own harness and so its own engine. The audio pointer refers to a system tied
// to that engine and must not be used after the harness is gone.
struct Core : ::testing::Test {
  harness::Harness h;
  engine::AudioSystem* audio = nullptr;
  void SetUp() override {
    game::registerAll(h.engine().registry());
    audio = &engine::addAudio(h.engine(), std::string(GAME_SOURCE_DIR) + "/content");
  }
  // Makes a manager with its music on a child object, so the two belong to one tree. The music is
  // already playing when the manager is added, and BgSound is linked right after, before a frame
  // runs. The returned reference is to a component the engine holds.
  SoundManager& addSoundManager(const std::string& name) {
    engine::SceneObject& o = h.engine().createObject(name);
    o.add<engine::AudioSource>();
    engine::SceneObject& music = h.engine().createObject("Music", &o);
    auto& bg = music.add<engine::AudioSource>();
    bg.clip.name = "bg_music";
    bg.loop = true;
    bg.play();
    auto& s = o.add<SoundManager>();
    s.BgSound = &bg;
    return s;
  }
};

}  // namespace

TEST_F(Core, GameManagerIsOneInstanceStartingClear) {
  GameManager& a = GameManager::Instance();
  // Compares addresses, so two equal but separate instances would fail.
  EXPECT_EQ(&a, &GameManager::Instance());
  EXPECT_EQ(a.KilledEnemiesCount, 0);
  EXPECT_TRUE(a.IsSoundPlaying);  // as the master volume starts
}

TEST_F(Core, FirstSoundManagerSurvivesAndLaterCopiesRemoveThemselves) {
  SoundManager& first = addSoundManager("Sound");
  h.frames(1);
  first.StopBgMusic();
  // Lets the music run on while stopped for the listener, so the position noted next is well past
  // the start.
  h.advance(0.5);
  double position = first.BgSound->time();
  h.engine().newScene("Next");
  addSoundManager("Sound copy");
  // Gives the copy time to find the first manager and remove itself before the managers are
  // counted.
  h.frames(2);
  auto managers = h.engine().findAll<SoundManager>();
  ASSERT_EQ(managers.size(), 1u);
  // The same address proves that the original outlived the scene change; a count of one alone
  // would also hold if the copy had replaced it.
  EXPECT_EQ(managers[0], &first);
  EXPECT_EQ(SoundManager::instance.get(), &first);
  // The music went on silently and is heard again from where it got to.
  first.PlayBgSound();
  EXPECT_EQ(first.BgSound->volume, 1.0f);
  // A restart at the scene change or in PlayBgSound would put the time back near zero, and a real
  // pause would leave it equal to the noted position.
  EXPECT_GT(first.BgSound->time(), position);
}

TEST_F(Core, PauseSwitchShowsTheRunsStateAndMutesEverything) {
  engine::SceneObject& on = h.engine().createObject("On");
  engine::SceneObject& off = h.engine().createObject("Off");
  engine::SceneObject& sw = h.engine().createObject("Switch");
  // The object stays inactive until both fields are set, because the switch shows its state on
  // activation. The checks after it run without a frame in between.
  sw.setActive(false);
  auto& p = sw.add<PauseSoundOnOff>();
  p.SoundOn = &on;
  p.SoundOff = &off;
  sw.setActive(true);
  // No switch pressed yet this run: sound plays, and the switch says so.
  EXPECT_TRUE(on.activeSelf());
  EXPECT_FALSE(off.activeSelf());
  EXPECT_EQ(audio->masterVolume(), 1.0f);
  p.SoundOFFF();
  // Both the volume and the shared flag must change, since other code can read either one.
  EXPECT_EQ(audio->masterVolume(), 0.0f);
  EXPECT_FALSE(GameManager::Instance().IsSoundPlaying);
  p.SoundOnn();
  EXPECT_EQ(audio->masterVolume(), 1.0f);
  EXPECT_TRUE(on.activeSelf());
  EXPECT_FALSE(off.activeSelf());

  // Muted by another switch (the level's own), a pause screen made next shows it off.
  audio->setMasterVolume(0);
  sw.setActive(false);
  engine::SceneObject& again = h.engine().createObject("Switch again");
  again.setActive(false);
  auto& q = again.add<PauseSoundOnOff>();
  q.SoundOn = &on;
  q.SoundOff = &off;
  again.setActive(true);
  EXPECT_FALSE(on.activeSelf());
  EXPECT_TRUE(off.activeSelf());
  EXPECT_FALSE(GameManager::Instance().IsSoundPlaying);
}

TEST_F(Core, RewardsAddToTheStoredBalancesWithoutRefreshingLabels) {
  // Stored before the manager is activated, because activation is when the label takes its text
  // from the balance.
  h.settings().setInt("playerCoins", 40);
  engine::SceneObject& o = h.engine().createObject("Coins");
  auto& coinsLabel = h.engine().createObject("CoinsText").add<engine::Text>();
  o.setActive(false);
  auto& m = o.add<CoinsManager>();
  m.coinsText = &coinsLabel;
  m.coinReward = 25;
  o.setActive(true);
  EXPECT_EQ(coinsLabel.text, "40 Coins");
  EXPECT_EQ(CoinsManager::instance.get(), &m);
  m.rewardCoins();
  // 40 stored plus the reward of 25 gives 65, in the settings and in the manager's own count
  // alike.
  EXPECT_EQ(h.settings().getInt("playerCoins"), 65);
  EXPECT_EQ(m.coins, 65);
  // The label keeps the old balance on purpose: a reward changes the numbers, not the text.
  EXPECT_EQ(coinsLabel.text, "40 Coins");
  m.rewardCash(50);
  // No cash was stored before, so the missing balance counts as 0 and the reward of 50 is the
  // whole sum.
  EXPECT_EQ(h.settings().getInt("playerCash"), 50);
}
