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

class SnapshotSettings final : public engine::SettingsBackend {
 public:
  explicit SnapshotSettings(engine::SettingsSnapshot start) : start_(std::move(start)) {}
  engine::SettingsSnapshot load(engine::Log&) override { return start_; }
  std::optional<std::string> save(const engine::SettingsSnapshot&, engine::Log&) override {
    return std::nullopt;
  }

 private:
  engine::SettingsSnapshot start_;
};

// The frame times and clock moves in force frame by frame.
class Timeline {
 public:
  explicit Timeline(const std::vector<FrameStep>& steps) : steps_(steps) {}
  // Moves to `frame`; frames must come in order.
  void at(std::int64_t frame) {
    audio_.reset();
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

class HashCheck final : public FrameHashes {
 public:
  HashCheck(std::ostream& out, const Recording& r) : FrameHashes(out) {
    for (auto [frame, hash] : r.hashes) expected_[frame] = hash;
  }
  struct Divergence {
    std::int64_t frame;
    std::uint64_t hash, recorded;
  };
  const std::optional<Divergence>& divergence() const { return divergence_; }
  std::int64_t lastMatch() const { return lastMatch_; }
  void compare(std::int64_t frame, std::uint64_t hash, std::uint64_t recorded) {
    if (divergence_) return;
    if (hash == recorded)
      lastMatch_ = frame;
    else
      divergence_ = Divergence{frame, hash, recorded};
  }

 private:
  void kept(std::int64_t frame, std::uint64_t hash) override {
    if (auto it = expected_.find(frame); it != expected_.end()) compare(frame, hash, it->second);
  }
  std::map<std::int64_t, std::uint64_t> expected_;
  std::optional<Divergence> divergence_;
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
      screen.setSize(in.code, static_cast<int>(in.point.y));
      break;
    case K::Command:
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

int playRecording(engine::Engine& engine, const Recording& recording,
                  const std::function<void()>& startFirstScene, const script::CommandTable& commands,
                  std::ostream& out, std::ostream& err) {
  engine::UiScreen::of(engine).setSize(recording.width, recording.height);
  Timeline timeline(recording.steps);
  if (auto* audio = engine::AudioSystem::of(engine)) audio->setMixer(std::make_unique<ReplayMixer>(timeline));
  auto& check = engine.addService(std::make_unique<HashCheck>(out, recording));
  script::ScriptSetup setup;
  setup.commands = &commands;
  setup.stepFrames = false;
  script::ScriptRunner runner(engine, setup);

  // A line that cannot be read here stops the replay before its first frame rather than hours in.
  for (const RecordedInput& in : recording.inputs) {
    if (in.kind != RecordedInput::Kind::Command) continue;
    try {
      runner.checkLine(in.text);
    } catch (const script::ScriptError& e) {
      err << unrunnable(in, e) << "\n";
      return 2;
    }
  }

  std::size_t next = 0;
  auto feedUpTo = [&](std::int64_t frame) {
    for (; next < recording.inputs.size() && recording.inputs[next].frame <= frame; ++next)
      feed(engine, recording.inputs[next], runner);
  };
  try {
    timeline.at(1);
    feedUpTo(1);
    startFirstScene();
    for (std::int64_t frame = 2; frame <= recording.frames && !check.divergence(); ++frame) {
      timeline.at(frame);
      feedUpTo(frame);
      engine.step(timeline.frameTime());
    }
  } catch (const script::ScriptError& e) {
    err << unrunnable(recording.inputs[next], e) << "\n";
    return 2;
  }
  if (!check.divergence())
    check.compare(engine.time().frameCount, check.printFinal(engine), recording.finalHash);
  if (const auto& d = check.divergence()) {
    err << "replay: the state first differs at frame " << d->frame << " (state hash " << hashText(d->hash)
        << ", recorded " << hashText(d->recorded) << "); it was the same at frame " << check.lastMatch()
        << "\n";
    return 1;
  }
  return 0;
}

}  // namespace replay
