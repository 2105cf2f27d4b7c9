// Recordings and replays: a recorded run plays again to the same state hashes, a changed one says
// where it parts, other content is refused, and a damaged file is named by line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/Mixer.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/replay/Recorder.h"
#include "platform/replay/Replayer.h"
#include "platform/replay/StateHash.h"
#include "platform/script/ScriptRunner.h"
#include "platform/touch/TouchControls.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

using harness::runGame;

// Binary mode keeps carriage returns and zero bytes as they are on disk. A file that cannot be
// opened comes back as an empty string without an error, so the caller's own check has to catch
// it.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the text is on disk before the next line reads it.
void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// The last "state hash" line a run printed.
// A small world the inputs move: the stick walks a marker, fire holds show it, the audio clock and
// typed text reach the stored settings.
class InputDriven : public engine::Component {
 public:
  // Adds each frame's stick and look to the marker's place, so one changed input stays visible in
  // later hashes instead of passing with its frame. The child "Flash" is used without a null check
  // and has to exist before the first update.
  void onUpdate() override {
    auto* controls = touch::controls(engine());
    transform().translate({controls->stick().x, 0, controls->stick().y + controls->lookPixels().x});
    object().findChild("Flash")->setActive(controls->held(touch::Control::Fire));
    // The audio clock goes into a stored setting in whole milliseconds, because stored settings
    // are part of the state hash. A replay that let the clock run differently would then hash
    // differently.
    if (auto* audio = engine::AudioSystem::of(engine()))
      engine().settings().setInt("clock", static_cast<int>(audio->dspTime() * 1000));
  }
};

// A device whose clock runs a little off the frame time, as a sound card's does.
class DriftingMixer final : public engine::Mixer {
 public:
  // A frame of 1/60 s moves the audio clock by 16.667 * 1.013 + 0.1, about 16.98 ms, so the clock
  // cannot be worked out again by adding up frame times.
  void frame(engine::AudioSystem& audio, float dt) override { audio.advance(dt * 1.013 + 0.0001); }
};

// Set up in two steps: the constructor prepares the engine, its touch controls, screen and audio,
// and start() makes the scene. A recorder or a replay is attached between the two, so it is there
// from the first frame on.
struct World {
  explicit World(std::unique_ptr<engine::SettingsBackend> settings = nullptr, std::uint64_t seed = 7) {
    engine::EngineOptions o;
    o.seed = seed;
    o.settings = std::move(settings);
    engine = std::make_unique<engine::Engine>(std::move(o));
    touch::addTouchControls(*engine);
    engine::UiScreen::of(*engine).setSize(800, 600);
    engine::addAudio(*engine, engine::AudioLibrary{}).setMixer(std::make_unique<DriftingMixer>());
  }
  // Steps one frame itself, which counts as frame 1 of the run. "Flash" is made before that step
  // because InputDriven looks it up in its update.
  void start() {
    engine->newScene("Fixture");
    auto& marker = engine->createObject("Marker");
    engine->createObject("Flash", &marker);
    marker.add<InputDriven>();
    engine->step(1.0f / 60.0f);
  }
  std::unique_ptr<engine::Engine> engine;
};

// Plays a run of every kind of input over uneven frame times into `file`; its printed hashes.
std::string recordRun(const std::filesystem::path& file) {
  // The recorder is given 7, the seed World uses by default. replayRun builds its world from the
  // seed in the file, so the two have to agree for the hashes to match.
  World w;
  std::ostringstream out;
  auto& recorder = replay::Recorder::start(*w.engine, file, 7, 42, out);
  w.start();
  auto& controls = *touch::controls(*w.engine);
  auto& screen = engine::UiScreen::of(*w.engine);
  // Inputs are set before the step that consumes them. start() has already played frame 1, so pass
  // f plays frame f + 2.
  for (int f = 0; f < 700; ++f) {
    if (f == 10) controls.setStick({0.5f, -0.25f});
    if (f == 30) controls.setHeld(touch::Control::Fire, true);
    if (f == 31) controls.addLook({3.5f, -1});
    if (f == 90) controls.setHeld(touch::Control::Fire, false);
    if (f == 95) screen.pointerDown(1, {10, 20});
    if (f == 96) screen.pointerUp(1, {12, 22});
    if (f == 97) screen.setSize(640, 480);
    // Pass 400 plays frame 402, which is why the recording holds the line "command 402" that a
    // later test edits.
    if (f == 400) recorder.command("frames 0");
    // Every seventh frame lasts 21 ms instead of 16.7 ms, so a replay at a fixed frame time would
    // not reach the same state.
    w.engine->step(f % 7 == 0 ? 0.021f : 1.0f / 60.0f);
  }
  // Finished before the printed text is taken and before a test opens the file, so both are
  // complete.
  recorder.finish();
  return out.str();
}

// Puts `to` in the place of the first `from` in the recording (with `keep`, before it).
void editRecording(const std::filesystem::path& file, const std::string& from, const std::string& to,
                   bool keep = false) {
  // With `keep` the replaced length is 0, which turns the replacement into an insertion in front
  // of `from`.
  std::string text = readFile(file);
  auto at = text.find(from);
  // A fatal assertion leaves this helper alone, not the calling test, and it needs a function that
  // returns void.
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, keep ? 0 : from.size(), to);
  writeFile(file, text);
}

// Plain copies of what a replay left behind, since the world itself is gone when replayRun
// returns.
struct Replayed {
  int code;
  std::string out, err;
  std::int64_t frames;
  int width;
};

// The stored settings and the seed have to be in place when the engine is built, so the recording
// is read first. Scene creation is handed over as a callback, which lets playRecording refuse a
// recording before any frame has run.
Replayed replayRun(const std::filesystem::path& file) {
  replay::Recording r = replay::readRecording(file);
  World w(replay::recordedSettings(r), r.seed);
  std::ostringstream out, err;
  int code = replay::playRecording(
      *w.engine, r, [&] { w.start(); }, script::CommandTable::standard(), out, err);
  return {code, out.str(), err.str(), w.engine->time().frameCount, engine::UiScreen::of(*w.engine).width()};
}

TEST(Replay, ARecordedRunPlaysAgainToTheSameHashes) {
  harness::TempDir dir;
  std::string recorded = recordRun(dir / "run.rec");
  // Makes sure hashes were printed at all; otherwise the comparison of the two outputs below could
  // pass on two empty texts.
  ASSERT_NE(recorded.find("state hash 600 "), std::string::npos) << recorded;

  replay::Recording r = replay::readRecording(dir / "run.rec");
  // One frame from start() and 700 from the loop. Hashes fall on every 60th frame, 60 to 660,
  // which makes 11; the one at the end, frame 701, is not counted among them.
  EXPECT_EQ(r.frames, 701);
  EXPECT_EQ(r.hashes.size(), 11u);
  Replayed replayed = replayRun(dir / "run.rec");
  EXPECT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_EQ(replayed.out, recorded);
  EXPECT_EQ(replayed.width, 640);
}

TEST(Replay, AChangedRecordingSaysWhereTheStateFirstDiffers) {
  harness::TempDir dir;
  recordRun(dir / "run.rec");
  // 1p+4 is 16 in hex notation, so the added look pushes the marker 16 units along z at frame 200.
  // The hash at 180 comes before it and still agrees; the one at 240 is the first to see it.
  editRecording(dir / "run.rec", "hash 240 ", "look 200 1p+4 0p+0\n", true);
  Replayed replayed = replayRun(dir / "run.rec");
  EXPECT_EQ(replayed.code, 1);
  EXPECT_NE(replayed.err.find("the state first differs at frame 240 "), std::string::npos) << replayed.err;
  EXPECT_NE(replayed.err.find("it was the same at frame 180"), std::string::npos) << replayed.err;
}

TEST(Replay, ADamagedRecordingIsNamedByItsLine) {
  const std::string head = "recording 1\nversion 2\nseed 1\ncontent 00000000000000ff\nscreen 10 10\n";
  const std::string hash = " 00000000000000ff\n";
  struct Case {
    std::string text, error;
  };
  // An empty error text would match anything, so every case names its own. The case with a zero
  // byte passes its length, 8, because a plain literal would stop at that byte. The end at frame
  // 121 is 61 frames after the hash at 60, one more than allowed.
  const Case cases[] = {
      {"", "empty"},
      {"replay 1\n", "line 1: not a recording of this game"},
      {"recording 1\nseed 1\n", "made by an older version of the game (recording version 1, this game's is 2)"},
      {"recording 1\nversion 3\n", "made by a newer version of the game (recording version 3"},
      {head, "it has no end line"},
      {head + "end 5" + hash + "hash 1" + hash, "line 7: lines after the end"},
      {head + "jump 3\nend 5" + hash, "line 6: unknown line \"jump\""},
      {head + "held 3 dance 1\n", "line 6: no touch control \"dance\""},
      {head + "stick 3 0x1p0 1\n", "line 6: \"0x1p0\" is not a finite number in hex notation"},
      {head + "stick 3 inf 0p+0\n", "line 6: \"inf\" is not a finite number in hex notation"},
      {head + "type 3 \"open\n", "line 6: a text in quotes is not closed"},
      {head + "frame 0 1p-6\n", "line 6: \"0\" is not a whole number from 1"},
      {head + "hash 60 12\n", "line 6: \"12\" is not a hash of 16 hex digits"},
      {head + "look 3 0p+0 0p+0 9\n", "line 6: more values than the line takes"},
      {"recording 1\nversion 2\nend 5" + hash, "no screen line"},
      // Control bytes are shown as escapes, not written into the message.
      {head + "end 5 00000000000000ff\r\n", "line 6: \"00000000000000ff\\r\" is not a hash of 16 hex digits"},
      {head + std::string("jump\0 3\n", 8), "line 6: unknown line \"jump\\x00\""},
      // Hashes every 60 frames, none left out, up to the end; inputs in frame order.
      {head + "hash 90" + hash, "line 6: a hash for frame 90, off the grid of every 60 frames"},
      {head + "hash 60" + hash + "hash 180" + hash, "line 7: a hash for frame 180 where the one for frame 120 is due"},
      {head + "hash 60" + hash + "end 121" + hash, "the end at frame 121 is more than 60 frames after the last hash (frame 60)"},
      {head + "end 5000000" + hash, "the end at frame 5000000 is more than 60 frames after the last hash (frame 0)"},
      {head + "hash 60" + hash + "end 59" + hash, "a hash for frame 60 after the end at frame 59"},
      {head + "look 9 0p+0 0p+0\nheld 5 fire 1\n", "line 7: an input for frame 5 after one for frame 9"},
      {head + "look 9 0p+0 0p+0\nend 7" + hash, "an input for frame 9, after the end at frame 7"},
  };
  harness::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writeFile(dir / "bad.rec", c.text);
    try {
      replay::readRecording(dir / "bad.rec");
      // Reached when the reader accepts the text. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "read without an error";
    } catch (const replay::RecordingError& e) {
      // The message has to name the file as well as the fault.
      EXPECT_NE(std::string(e.what()).find((dir / "bad.rec").string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST(Replay, ARecordedLineItCannotRunStopsTheReplayBeforeItsFirstFrame) {
  harness::TempDir dir;
  recordRun(dir / "run.rec");
  // The backslash and the r are two characters in the file, the recording's escape for a carriage
  // return.
  editRecording(dir / "run.rec", "command 402 \"frames 0\"", "command 402 \"dance\\r\"");
  Replayed replayed = replayRun(dir / "run.rec");
  EXPECT_EQ(replayed.code, 2);
  EXPECT_NE(replayed.err.find("replay: frame 402: the recorded line \"dance\\r\" cannot be run here"),
            std::string::npos)
      << replayed.err;
  // The message repeats the escape, so a raw carriage return must not reach the terminal.
  EXPECT_EQ(replayed.err.find('\r'), std::string::npos);
  EXPECT_EQ(replayed.out, "");
  // Not even the frame that start() steps has been played, so the commands are checked before the
  // scene is made.
  EXPECT_EQ(replayed.frames, 0);
}

TEST(Replay, TheRecordingCarriesTheTouchLayoutButNoOtherPresenterKey) {
  harness::TempDir dir;
  World w;
  // Set before the recorder starts, because the recording carries the settings the run began with.
  w.engine->settings().setInt("presenter.quality", 1);
  w.engine->settings().setString("presenter.controls", "left-handed");
  w.engine->settings().setInt("Coins", 40);
  std::ostringstream out;
  auto& recorder = replay::Recorder::start(*w.engine, dir / "run.rec", 7, 42, out);
  w.start();
  recorder.finish();
  std::string text = readFile(dir / "run.rec");
  EXPECT_EQ(text.rfind("recording 1\nversion 2\n", 0), 0u) << text;
  EXPECT_NE(text.find("int \"Coins\" 40"), std::string::npos) << text;
  EXPECT_NE(text.find("string \"presenter.controls\" \"left-handed\""), std::string::npos) << text;
  EXPECT_EQ(text.find("presenter.quality"), std::string::npos) << text;
}

TEST(Replay, TheGameReplaysItsOwnRecordingAndRefusesOtherContent) {
  harness::TempDir dir;
  writeFile(dir / "walk.script",
            "wait 4.1\ntap Play\nframes 1\ntap mode1\nframes 1\ntap Mission0\nframes 1\ntap GoTOGameplay\n"
            "wait 3\nstick 0 1 1\nhold fire 1\nlook 30 0\nwait 1\n");
  std::string data = " --data-dir '" + dir.path().string() + "'";
  std::string rec = (dir / "walk.rec").string();
  auto [code, recorded] =
      runGame("--headless --script '" + (dir / "walk.script").string() + "' --record '" + rec + "'" + data);
  ASSERT_EQ(code, 0) << recorded;
  // Neither the script nor the data directory is passed again; the inputs and starting settings
  // have to come from the recording.
  auto [replayCode, replayed] = runGame("--headless --replay '" + rec + "'");
  EXPECT_EQ(replayCode, 0) << replayed;
  // Two missing hashes would compare equal, so the recorded one must be there first.
  EXPECT_FALSE(harness::finalStateHash(recorded).empty()) << recorded;
  EXPECT_EQ(harness::finalStateHash(replayed), harness::finalStateHash(recorded)) << replayed;

  // Works on a copy, so the extra file changes the content the replay sees and leaves the source
  // tree alone.
  std::filesystem::copy(std::string(GAME_SOURCE_DIR) + "/content", dir / "content",
                        std::filesystem::copy_options::recursive);
  writeFile(dir / "content" / "extra.txt", "a file the recorded run never had");
  auto [otherCode, other] =
      runGame("--headless --replay '" + rec + "' --content '" + (dir / "content").string() + "'");
  EXPECT_EQ(otherCode, 2);
  EXPECT_NE(other.find("game: recording " + rec + " was made on other content"), std::string::npos) << other;
}

}  // namespace
