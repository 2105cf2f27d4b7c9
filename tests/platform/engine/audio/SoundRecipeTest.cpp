// Sounds made from recipes: the shipped file, what the kinds sound like, and the recipes refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/audio/AudioLibrary.h"
#include "support/TempDir.h"

using namespace engine;
using nlohmann::json;

namespace {

// Parses one recipe by itself and synthesizes it anew on each call, without AudioLibrary. The
// noise test depends on that: a clip shared by two calls would be equal to itself and prove
// nothing.
AudioClip make(const json& recipe) { return SoundRecipe::parse(recipe).synthesize(); }

// Finds the highest absolute sample from `from` up to but not including `to`, in seconds, so that
// neighbouring windows share no frame. It reads one sample per frame, which fits mono clips, and
// gives 0 for an empty clip or window.
float loudest(const AudioClip& c, double from = 0, double to = 1e9) {
  float m = 0;
  for (int i = 0; i < c.frames(); ++i) {
    const double t = static_cast<double>(i) / c.sampleRate;
    if (t >= from && t < to) m = std::max(m, std::abs(c.samples[static_cast<std::size_t>(i)]));
  }
  return m;
}

}  // namespace

TEST(SoundRecipes, ShippedSoundsLoadAndAreAudible) {
  AudioLibrary lib = AudioLibrary::load(std::string(GAME_SOURCE_DIR) + "/content/sounds.json");
  for (const char* needed : {"button_back_click", "what_is_that", "bg_music", "shot_rifle", "shot_sniper",
                             "grenade_explosion", "reload", "empty_click", "footstep", "death_grunt"})
    EXPECT_TRUE(lib.has(needed)) << needed;
  for (const auto& name : lib.names()) {
    auto clip = lib.clip(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 0.0) << name;
    const float peak = loudest(*clip);
    // The floor catches a recipe that loads but can't be heard, and 1.0 is the full scale a sample
    // must not pass.
    EXPECT_GT(peak, 0.05f) << name;
    EXPECT_LE(peak, 1.0f) << name;
  }
  EXPECT_EQ(lib.clip("bg_music"), lib.clip("bg_music"));  // made once, then shared
}

TEST(SoundRecipes, ADeeplyNestedFileIsRefusedWhileItIsRead) {
  harness::TempDir dir;
  // The brackets are balanced, so depth is the one thing wrong with this text. The temporary
  // stream closes at the end of the statement, which writes the whole file out before load reads
  // it.
  std::ofstream(dir / "sounds.json") << R"({"sounds": )" << std::string(100000, '[') << std::string(100000, ']') << "}";
  try {
    AudioLibrary::load(dir / "sounds.json");
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("nested deeper than 160 levels"), std::string::npos) << e.what();
  }
}

TEST(SoundRecipes, KindsMakeWhatTheySay) {
  // A tone crosses zero twice a cycle.
  AudioClip tone = make({{"name", "t"}, {"kind", "tone"}, {"frequency", 440}, {"length", 0.5}, {"decay", 0}});
  // Half a second at 440 Hz is 220 cycles, so 440 sign changes. A sample of exactly zero counts as
  // positive, so passing through it adds one crossing and not two; the tolerance of 2 leaves room
  // at the ends.
  int crossings = 0;
  for (std::size_t i = 1; i < tone.samples.size(); ++i)
    crossings += (tone.samples[i - 1] < 0) != (tone.samples[i] < 0);
  EXPECT_NEAR(crossings, 440, 2);
  // 0.5 seconds in 11025 frames means 22050 frames a second; half that rate is the 11025 that ends
  // the range of 'frequency' below.
  EXPECT_EQ(tone.frames(), 11025);

  // Envelopes rise from and fall to silence; the volume scales the peak.
  AudioClip shot = make({{"name", "shot"},
                         {"kind", "noise"},
                         {"length", 0.25},
                         {"attack", 0.005},
                         {"decay", 0.2},
                         {"volume", 0.5},
                         {"lowpass", 0.5}});
  EXPECT_EQ(shot.samples.front(), 0.0f);
  EXPECT_LT(std::abs(shot.samples.back()), 0.01f);
  // The peak may not pass the volume of 0.5, and must stay above half of it even after the
  // low-pass.
  EXPECT_LE(loudest(shot), 0.5f);
  EXPECT_GT(loudest(shot), 0.25f);
  // Noise repeats exactly for the same name.
  EXPECT_EQ(shot.samples, make({{"name", "shot"},
                                {"kind", "noise"},
                                {"length", 0.25},
                                {"attack", 0.005},
                                {"decay", 0.2},
                                {"volume", 0.5},
                                {"lowpass", 0.5}})
                              .samples);

  // A tune lasts its beats, and its rests are silent.
  AudioClip tune = make({{"name", "tune"}, {"kind", "notes"}, {"notes", "A4 - C#5:2"}, {"beat", 0.25}});
  // One beat for A4, one for the rest and two for C#5 make four beats of 0.25 seconds.
  EXPECT_NEAR(tune.length(), 1.0, 1e-9);
  // The rest fills the second beat, and exact silence there means that A4 may not ring on into it.
  EXPECT_EQ(loudest(tune, 0.25, 0.5), 0.0f);
  EXPECT_GT(loudest(tune, 0.5, 1.0), 0.5f);
}

TEST(SoundRecipes, BadRecipesAreRefusedNamingSoundAndField) {
  struct Case {
    json doc;
    std::string error;
  };
  const json ok = {{"name", "a"}, {"kind", "tone"}, {"frequency", 440}, {"length", 0.1}};
  // Copies the valid recipe, sets or adds one key and wraps the result in a list of sounds, so
  // that a case differs from a good file in one place.
  auto with = [&](const char* key, json value) {
    json e = ok;
    e[key] = std::move(value);
    return json{{"sounds", {e}}};
  };
  // 'lowpass' is refused here because the recipe is a tone; the noise above takes it. In the last
  // case 64 beats of 4 seconds come to 256 seconds, against a limit of 30.
  const Case cases[] = {
      {json{{"sound", json::array()}}, "sounds.json: expected { \"sounds\": [ ... ] }"},
      {json{{"sounds", json::array()}, {"volume", 1}}, "sounds.json: 'volume': unknown key"},
      {with("kind", "drum"), "sound \"a\": 'kind' must be"},
      {with("length", 0), "sound \"a\": 'length' must be from"},
      {with("length", 600), "sound \"a\": 'length' must be from"},
      {with("length", "long"), "sound \"a\": 'length' is not a number"},
      {with("frequency", 20000), "sound \"a\": 'frequency' must be from 1 to 11025"},
      {with("volume", 2), "sound \"a\": 'volume' must be from 0 to 1"},
      {with("wave", "noise"), "sound \"a\": 'wave' must be"},
      {with("lowpass", 0.5), "sound \"a\": 'lowpass' is not a field of this kind of sound"},
      {with("name", ""), "'name' is empty"},
      {json{{"sounds", {{{"kind", "tone"}}}}}, "a sound: 'name' is missing"},
      {json{{"sounds", {ok, ok}}}, "sound \"a\" is listed twice"},
      {json{{"sounds", {{{"name", "m"}, {"kind", "notes"}, {"beat", 0.25}, {"notes", "A4 H2"}}}}},
       "sound \"m\": 'notes' has \"H2\", which is no note"},
      {json{{"sounds", {{{"name", "m"}, {"kind", "notes"}, {"beat", 0.25}, {"notes", "A4:x"}}}}},
       "sound \"m\": 'notes' has a bad length in \"A4:x\""},
      {json{{"sounds", {{{"name", "m"}, {"kind", "notes"}, {"beat", 4}, {"notes", "A4:64"}}}}},
       "sound \"m\": 'notes' last longer than 30 seconds"},
  };
  for (const auto& c : cases) {
    try {
      AudioLibrary::parse(c.doc, "sounds.json");
      ADD_FAILURE() << "accepted " << c.doc.dump();
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      // rfind from position 0 matches at the start or not at all, so the file name passed to parse
      // must open the message, while the fragment above may stand anywhere in it.
      EXPECT_EQ(std::string(e.what()).rfind("sounds.json: ", 0), 0u) << e.what();
    }
  }
}
