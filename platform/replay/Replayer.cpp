// Feeding the recorded inputs back frame by frame and comparing the hashes.
#include "platform/replay/Replayer.h"

#include <map>
#include <optional>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/Mixer.h"
#include "platform/engine/content/ContentLimits.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/replay/FrameHashes.h"
#include "platform/replay/StateHash.h"
#include "platform/script/ScriptRunner.h"
#include "platform/touch/TouchControls.h"

namespace replay {

namespace {

// Plays a recorded run again on a live engine and stops at the first state hash that differs. Each
// advance() moves the timeline to the next frame, feeds the inputs due by then, and starts the
// first scene or steps the engine. The mixer takes its clock from that same timeline, and the hash
// check compares the hashes handed to it. Play holds this shared state until end() stores the
// result and destroys it, which is how later calls know that the replay is over.
class SnapshotSettings final : public engine::SettingsBackend {
 public:
  explicit SnapshotSettings(engine::SettingsSnapshot start) : start_(std::move(start)) {}
  engine::SettingsSnapshot load(engine::Log&) override { return start_; }
  // Drops the values, so a later load() still gives the recorded start.
  std::optional<std::string> save(const engine::SettingsSnapshot&, engine::Log&) override {
    return std::nullopt;
  }

 private:
  engine::SettingsSnapshot start_;
};

// The frame times and clock moves in force frame by frame.
class Timeline {
 public:
  // Keeps a reference: the steps must outlive the timeline.
  explicit Timeline(const std::vector<FrameStep>& steps) : steps_(steps) {}
  // Moves to `frame`; frames must come in order.
  void at(std::int64_t frame) {
    // A clock reading counts for its own frame only, while the frame time carries over. Without
    // the reset the mixer would go back to an old reading on every later frame.
    audio_.reset();
    // With steps at frames 1 and 5, at(3) keeps the time of frame 1 and at(5) takes the new one.
    while (next_ < steps_.size() && steps_[next_].frame <= frame) {
      frameTime_ = steps_[next_].frameTime;
      if (steps_[next_].frame == frame) audio_ = steps_[next_].audioClock;
      ++next_;
    }
  }
  float frameTime() const { return frameTime_; }
  const std::optional<double>& audioClock() const { return audio_; }

 private:
  const std::vector<FrameStep>& steps_;
  std::size_t next_ = 0;
  // In force until the first step is reached.
  float frameTime_ = 1.0f / 60.0f;
  std::optional<double> audio_;
};

// Moves the clock as the recorded device did, or by the frame time where nothing else was recorded.
class ReplayMixer final : public engine::Mixer {
 public:
  explicit ReplayMixer(const Timeline& timeline) : timeline_(timeline) {}
  void frame(engine::AudioSystem& audio, float unscaledDeltaTime) override {
    if (timeline_.audioClock())
      audio.advanceTo(*timeline_.audioClock());
    else
      audio.advance(unscaledDeltaTime);
  }

 private:
  const Timeline& timeline_;
};

// Checks the hashes passed to kept() against the recorded ones and remembers only the first
// difference.
class HashCheck final : public FrameHashes {
 public:
  HashCheck(std::ostream& out, const Recording& r) : FrameHashes(out) {
    // If a frame is listed twice, its last hash counts.
    for (auto [frame, hash] : r.hashes) expected_[frame] = hash;
  }
  struct Divergence {
    std::int64_t frame;
    std::uint64_t hash, recorded;
  };
  const std::optional<Divergence>& divergence() const { return divergence_; }
  std::int64_t lastMatch() const { return lastMatch_; }
  void compare(std::int64_t frame, std::uint64_t hash, std::uint64_t recorded) {
    // With matches at 60 and 120 and a difference at 180, lastMatch_ stays 120 and whatever comes
    // after 180 is ignored.
    if (divergence_) return;
    if (hash == recorded)
      lastMatch_ = frame;
    else
      divergence_ = Divergence{frame, hash, recorded};
  }

 private:
  void kept(std::int64_t frame, std::uint64_t hash) override {
    // A frame without a recorded hash passes uncompared.
    if (auto it = expected_.find(frame); it != expected_.end()) compare(frame, hash, it->second);
  }
  std::map<std::int64_t, std::uint64_t> expected_;
  std::optional<Divergence> divergence_;
  // Stays 0 when nothing has matched yet.
  std::int64_t lastMatch_ = 0;
};

// A recorded line this game cannot do, as the replay reports it.
std::string unrunnable(const RecordedInput& in, const script::ScriptError& e) {
  return "replay: frame " + std::to_string(in.frame) + ": the recorded line \"" + engine::escapedForError(in.text) +
         "\" cannot be run here: " + engine::escapedForError(e.what());
}

// Throws ScriptError for a recorded line it cannot do.
void feed(engine::Engine& engine, const RecordedInput& in, script::ScriptRunner& runner) {
  using K = RecordedInput::Kind;
  touch::TouchControls& controls = touch::addTouchControls(engine);
  engine::UiScreen& screen = engine::UiScreen::of(engine);
  switch (in.kind) {
    case K::Held:
      controls.setHeld(static_cast<touch::Control>(in.code), in.flag);
      break;
    case K::Stick:
      controls.setStick(in.point);
      break;
    case K::Look:
      controls.addLook(in.point);
      break;
    case K::Pointer:
      controls.setPointer(in.flag, in.point);
      break;
    case K::Down:
      screen.pointerDown(in.code, in.point);
      break;
    case K::Drag:
      screen.pointerDrag(in.code, in.point);
      break;
    case K::Up:
      screen.pointerUp(in.code, in.point);
      break;
    case K::Type:
      screen.typeText(in.text);
      break;
    case K::Size:
      // "size 5 1280 720" arrives as code 1280 and point.y 720, so the height is turned back from
      // a float.
      screen.setSize(in.code, static_cast<int>(in.point.y));
      break;
    case K::Command:
      // Only CheckFailed is swallowed; other script errors travel through feedUpTo() to advance(),
      // which ends the replay with 2.
      try {
        runner.runLine(in.text);
      } catch (const script::CheckFailed&) {
        // The recorded run's checks held; one that needs the frame it waited for is left to it.
      }
      break;
  }
}

}  // namespace

std::unique_ptr<engine::SettingsBackend> recordedSettings(const Recording& recording) {
  return std::make_unique<SnapshotSettings>(recording.settings);
}

// Borrows the engine, the recording and the error stream. The hash check is handed to the engine
// as a service and only referred to here.
struct Replayer::Play {
  Play(engine::Engine& engine, const Recording& recording, std::function<void()> startFirstScene,
       const script::CommandTable& commands, std::ostream& out, std::ostream& err)
      : engine(engine),
        recording(recording),
        startFirstScene(std::move(startFirstScene)),
        err(err),
        timeline(recording.steps),
        check(engine.addService(std::make_unique<HashCheck>(out, recording))),
        runner(engine, setup(commands)) {}
  static script::ScriptSetup setup(const script::CommandTable& commands) {
    script::ScriptSetup setup;
    setup.commands = &commands;
    // advance() alone moves the frames on; a line stepping the engine itself would put it ahead of
    // the frame counter and the timeline.
    setup.stepFrames = false;
    return setup;
  }
  // Feeds the recorded inputs up to that frame; throws ScriptError for a line it cannot run.
  void feedUpTo(std::int64_t frame) {
    // For inputs at frames 1, 1 and 4, feedUpTo(1) feeds two and leaves next on the third. next
    // moves only after feed() returns, so when a line throws it still points at that line for the
    // report.
    for (; next < recording.inputs.size() && recording.inputs[next].frame <= frame; ++next)
      feed(engine, recording.inputs[next], runner);
  }

  engine::Engine& engine;
  const Recording& recording;
  std::function<void()> startFirstScene;
  std::ostream& err;
  Timeline timeline;
  HashCheck& check;
  script::ScriptRunner runner;
  std::size_t next = 0;     // the next recorded input
  // 0 means that nothing has been played; advance() raises it before it plays.
  std::int64_t frame = 0;   // the last frame played
};

Replayer::Replayer(engine::Engine& engine, const Recording& recording, std::function<void()> startFirstScene,
                   const script::CommandTable& commands, std::ostream& out, std::ostream& err) {
  // Set before the first scene starts; later changes come as Size inputs.
  engine::UiScreen::of(engine).setSize(recording.width, recording.height);
  // Must come before the mixer is set, which refers to the timeline inside Play.
  play_ = std::make_unique<Play>(engine, recording, std::move(startFirstScene), commands, out, err);
  if (auto* audio = engine::AudioSystem::of(engine)) audio->setMixer(std::make_unique<ReplayMixer>(play_->timeline));
  // A line that cannot be read here stops the replay before its first frame rather than hours in.
  for (const RecordedInput& in : recording.inputs) {
    if (in.kind != RecordedInput::Kind::Command) continue;
    try {
      play_->runner.checkLine(in.text);
    } catch (const script::ScriptError& e) {
      err << unrunnable(in, e) << "\n";
      // Destroys play_, so the loop must not go on to another line. The first advance() then
      // returns false and result() is 2.
      end(2);
      return;
    }
  }
}

// Defined here because destroying play_ needs the complete Play type.
Replayer::~Replayer() = default;

// Returns false so that advance() can pass it straight on. References into Play are dead
// afterwards, so reports are written before this call.
bool Replayer::end(int code) {
  result_ = code;
  play_.reset();
  return false;
}

bool Replayer::advance() {
  if (!play_) return false;
  Play& p = *play_;
  // Frame 1 is played whatever the recording's length, since it loads the scene that the final
  // hash is taken from.
  if (p.frame == 0 || (p.frame < p.recording.frames && !p.check.divergence())) {
    try {
      // The timeline moves first so that the step and the mixer see this frame's values; the
      // inputs go in before the step because they were recorded as reaching the frame's start.
      p.timeline.at(++p.frame);
      p.feedUpTo(p.frame);
      if (p.frame == 1)
        p.startFirstScene();
      else
        p.engine.step(p.timeline.frameTime());
    } catch (const script::ScriptError& e) {
      p.err << unrunnable(p.recording.inputs[p.next], e) << "\n";
      return end(2);
    }
    // The last frame falls through to the final check in the same call: with 130 frames, calls 1
    // to 129 return true and the 130th returns false.
    if (p.frame < p.recording.frames && !p.check.divergence()) return true;
  }
  // After an earlier difference the final hash is neither printed nor compared, so the report
  // keeps the first frame that differed.
  if (!p.check.divergence())
    p.check.compare(p.engine.time().frameCount, p.check.printFinal(p.engine), p.recording.finalHash);
  if (const auto& d = p.check.divergence()) {
    p.err << "replay: the state first differs at frame " << d->frame << " (state hash " << hashText(d->hash)
          << ", recorded " << hashText(d->recorded) << "); it was the same at frame " << p.check.lastMatch()
          << "\n";
    return end(1);
  }
  return end(0);
}

int playRecording(engine::Engine& engine, const Recording& recording,
                  const std::function<void()>& startFirstScene, const script::CommandTable& commands,
                  std::ostream& out, std::ostream& err) {
  Replayer replayer(engine, recording, startFirstScene, commands, out, err);
  while (replayer.advance()) {
  }
  return replayer.result();
}

}  // namespace replay
