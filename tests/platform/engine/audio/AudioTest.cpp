// The audio clock, scheduled and one-shot voices, the master volume and the mixed samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/audio/AudioSystem.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A clip of one steady level, so mixed samples can be read back exactly.
AudioClip steady(const std::string& name, double seconds, float level = 0.5f, int rate = 1000) {
  AudioClip c;
  c.name = name;
  c.sampleRate = rate;
  c.samples.assign(static_cast<std::size_t>(seconds * rate), level);
  return c;
}

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngine(h.engine().registry());
    AudioLibrary lib;
    lib.add(steady("beep", 1.0));
    lib.add(steady("tick", 0.1));
    audio = &addAudio(h.engine(), std::move(lib));
  }
  AudioSource& source(const std::string& clip, const std::string& name = "Speaker") {
    auto& s = h.engine().createObject(name).add<AudioSource>();
    s.clip = {clip};
    return s;
  }
  // Mixes `frames` stereo frames at 8 kHz.
  std::vector<float> mix(int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    audio->mix(out.data(), frames, 8000);
    return out;
  }
  static float loudest(const std::vector<float>& samples) {
    float m = 0;
    for (float s : samples) m = std::max(m, std::abs(s));
    return m;
  }

  harness::Harness h{0.02f};
  AudioSystem* audio = nullptr;
};

}  // namespace

TEST_F(Audio, ClockFollowsUnscaledFrameTime) {
  h.engine().time().timeScale = 0;  // a paused game still hears its audio
  h.frames(50);
  EXPECT_NEAR(audio->dspTime(), 1.0, 1e-6);
}

TEST_F(Audio, ScheduledSoundStartsWhenTheClockReachesItsTime) {
  AudioSource& s = source("beep");
  const double at = audio->dspTime() + 0.1;
  s.playScheduled(at);
  bool started = false;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(s.isPlaying(), audio->dspTime() >= at) << "at clock " << audio->dspTime();
    EXPECT_EQ(s.isScheduled(), audio->dspTime() < at);
    if (s.isPlaying()) {
      started = true;
      EXPECT_NEAR(s.time(), audio->dspTime() - at, 1e-6);
    }
    h.frames(1);
  }
  EXPECT_TRUE(started);
  ASSERT_FALSE(audio->plays().empty());
  EXPECT_EQ(audio->plays().back().kind, AudioSystem::PlayKind::Scheduled);
  EXPECT_DOUBLE_EQ(audio->plays().back().at, at);
}

TEST_F(Audio, HeldClockStopsTheClockTheVoicesAndTheSchedule) {
  AudioSource& playing = source("beep", "Music");
  AudioSource& waiting = source("beep", "Shot");
  h.frames(5);
  playing.play();
  h.frames(5);
  const double clock = audio->dspTime(), position = playing.time();
  waiting.playScheduled(clock + 0.05);

  audio->holdClock(true);
  h.frames(30);
  EXPECT_EQ(audio->dspTime(), clock);
  EXPECT_EQ(playing.time(), position);
  EXPECT_FALSE(waiting.isPlaying());
  EXPECT_TRUE(waiting.isScheduled());
  EXPECT_EQ(loudest(mix(400)), 0.0f);  // a stalled device gives nothing either

  audio->holdClock(false);
  h.frames(3);
  EXPECT_TRUE(waiting.isPlaying());
  EXPECT_GT(playing.time(), position);
}

TEST_F(Audio, ScheduledPlayCutsTheMainVoiceOffOnlyWhenItStarts) {
  AudioSource& s = source("beep");
  s.play();
  h.frames(10);
  const double at = audio->dspTime() + 0.1;
  s.playScheduled(at);
  h.frames(2);
  EXPECT_TRUE(s.isPlaying());  // the old play goes on meanwhile
  EXPECT_NEAR(s.time(), 0.24, 1e-5);
  h.frames(4);
  EXPECT_NEAR(s.time(), audio->dspTime() - at, 1e-6);

  // A time already passed plays at once.
  s.playScheduled(audio->dspTime() - 1.0);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0);
}

TEST_F(Audio, MixStartsAScheduledSoundOnItsSample) {
  AudioSource& s = source("beep");
  mix(100);
  s.playScheduled(audio->dspTime() + 0.01);  // 80 frames on at 8 kHz
  auto out = mix(200);
  const auto first = std::find_if(out.begin(), out.end(), [](float v) { return v != 0; }) - out.begin();
  EXPECT_EQ(first, 2 * 80);
  EXPECT_NEAR(audio->dspTime(), 300.0 / 8000, 1e-12);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 120.0 / 8000, 1e-9);
}

TEST(AudioClips, ReadPastTheirEndOrAtNoTimeTheyAreSilent) {
  const AudioClip clip = steady("beep", 1.0);
  const double inf = std::numeric_limits<double>::infinity();
  for (double at : {1.0, 1e300, inf, -1.0, std::nan("")}) EXPECT_EQ(clip.sampleAt(at, 0), 0.0f) << at;
  EXPECT_EQ(clip.sampleAt(0.5, 0), 0.5f);
}

TEST_F(Audio, VoicesEndWithTheirClipUnlessTheyLoop) {
  AudioSource& once = source("tick", "Once");
  AudioSource& looped = source("tick", "Looped");
  looped.loop = true;
  once.play();
  looped.play();
  h.frames(6);  // 0.12 s of a 0.1 s clip
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_NEAR(looped.time(), 0.02, 1e-5);

  looped.pitch = 0;  // the weapon's pitch follows a time scale of 0
  h.frames(5);
  EXPECT_NEAR(looped.time(), 0.02, 1e-5);
  looped.stop();
  EXPECT_FALSE(looped.isPlaying());
}

TEST_F(Audio, MasterVolumeZeroSilencesEverySourceWhileTheyPlayOn) {
  AudioSource& music = source("beep", "Music");
  music.loop = true;
  music.play();
  AudioSource& clicks = source("beep", "Clicks");
  clicks.playOneShot({"tick"}, 1.0f);
  EXPECT_NEAR(loudest(mix(80)), 1.0f, 1e-6);

  audio->setMasterVolume(0);
  EXPECT_EQ(loudest(mix(800)), 0.0f);
  EXPECT_NEAR(music.time(), 880.0 / 8000, 1e-9);  // heard again from where it has got to
  EXPECT_TRUE(clicks.oneShots().empty());         // the click has played out unheard

  audio->setMasterVolume(1);
  music.volume = 0;  // the sound service mutes its music this way
  clicks.playOneShot({"tick"}, 1.0f);
  clicks.panStereo = -1;
  auto out = mix(80);
  EXPECT_NEAR(out[0], 0.5f, 1e-6);  // the click, on the left only
  EXPECT_EQ(out[1], 0.0f);

  // The player's level scales everything under the master volume and outlasts a mute.
  music.volume = 1;
  audio->setPlayerVolume(0.5f);
  EXPECT_NEAR(loudest(mix(80)), 0.5f, 1e-6);
  audio->setMasterVolume(0);
  audio->setMasterVolume(1);
  EXPECT_NEAR(loudest(mix(80)), 0.5f, 1e-6);
  audio->setPlayerVolume(std::nanf(""));  // nonsense reads as full
  EXPECT_EQ(audio->playerVolume(), 1.0f);
}

TEST_F(Audio, OneShotsOverlapOnOneSource) {
  AudioSource& s = source("beep");
  s.volume = 0.5f;
  s.playOneShot({"tick"}, 1.0f);
  h.frames(2);
  s.playOneShot({"tick"}, 0.5f);
  s.play();  // the main voice leaves one-shots alone
  EXPECT_EQ(s.oneShots().size(), 2u);
  EXPECT_NEAR(mix(1)[0], 0.25f + 0.125f + 0.25f, 1e-6);

  h.frames(3);  // the first has ended, the second plays on
  ASSERT_EQ(s.oneShots().size(), 1u);
  EXPECT_NEAR(s.oneShots()[0].position, 0.06, 1e-3);

  for (std::size_t i = 0; i < AudioSource::kMaxOneShots + 4; ++i) s.playOneShot({"tick"}, 1.0f);
  EXPECT_EQ(s.oneShots().size(), AudioSource::kMaxOneShots);
  EXPECT_EQ(s.oneShots().front().position, 0.0);  // the oldest made room
}

TEST_F(Audio, MissingClipsAndAMissingAudioSystemAreLoggedOnceAndPlayNothing) {
  AudioSource& s = source("no_such_sound");
  s.play();
  s.play();
  s.playOneShot({"no_such_sound"}, 1.0f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(std::count(h.log().begin(), h.log().end(), "Sound \"no_such_sound\" is not in the sound library"),
            1);

  harness::Harness bare;
  auto& lone = bare.engine().createObject("Lone").add<AudioSource>();
  lone.clip = {"beep"};
  lone.play();
  lone.play();
  EXPECT_FALSE(lone.isPlaying());
  EXPECT_EQ(
      std::count(bare.log().begin(), bare.log().end(), "AudioSource on Lone: no audio system, nothing plays"),
      1);
}

TEST_F(Audio, InactiveSourcesStopAndPlayOnAwakeStartsThemAgain) {
  AudioSource& s = source("beep");
  s.playOnAwake = true;
  s.play();
  s.object().setActive(false);
  EXPECT_FALSE(s.isPlaying());
  s.play();  // a hidden source cannot play
  EXPECT_FALSE(s.isPlaying());
  s.object().setActive(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(Audio, CopiesOfASourceStartSilent) {
  AudioSource& s = source("beep");
  s.volume = 0.25f;
  s.play();
  SceneObject& copy = h.engine().instantiate(s.object());
  auto* c = copy.get<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(c->volume, 0.25f);
  c->play();
  h.frames(2);
  EXPECT_NEAR(c->time(), 0.04, 1e-5);
}
