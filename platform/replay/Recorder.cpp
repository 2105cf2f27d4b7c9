// The recorder: listeners on the input side, a watch on the audio mixer and the lines it writes.
#include "platform/replay/Recorder.h"

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/Mixer.h"

namespace replay {

namespace {

// Passes every frame to the mixer it wraps and tells the recorder how far the clock moved.
class WatchingMixer final : public engine::Mixer {
 public:
  WatchingMixer(std::unique_ptr<engine::Mixer> inner, Recorder& recorder)
      : inner_(std::move(inner)), recorder_(recorder) {}
  void frame(engine::AudioSystem& audio, float unscaledDeltaTime) override {
    // The clock is read on both sides of the wrapped mix, since the frame's time step alone does
    // not tell how far the mix moved it.
    double before = audio.dspTime();
    inner_->frame(audio, unscaledDeltaTime);
    recorder_.audioMoved(before, audio.dspTime());
  }

 private:
  std::unique_ptr<engine::Mixer> inner_;
  Recorder& recorder_;
};

}  // namespace

Recorder& Recorder::start(engine::Engine& engine, const std::filesystem::path& file, std::uint64_t seed,
                          std::uint64_t contentHash, std::ostream& out) {
  auto& r = engine.addService(std::make_unique<Recorder>(engine, file, out));
  engine::Vec2 size = engine::UiScreen::sizeOf(engine);
  r.writer_.header(seed, contentHash, static_cast<int>(size.x), static_cast<int>(size.y),
                   engine.settings().values());
  touch::addTouchControls(engine).setListener(&r);
  engine::UiScreen::of(engine).setListener(&r);
  // The current mixer is taken out and wrapped, so it still does the mixing. An engine without an
  // audio system is recorded without clock values.
  if (auto* audio = engine::AudioSystem::of(engine))
    audio->setMixer(std::make_unique<WatchingMixer>(audio->releaseMixer(), r));
  r.checkWrites();
  return r;
}

Recorder::Recorder(engine::Engine& engine, const std::filesystem::path& file, std::ostream& out)
    : FrameHashes(out), engine_(engine), file_(file), writer_(file) {}

// Stamps the input with the frame after the current count: at frameCount 59 it is written for
// frame 60. After `finish` it is dropped, because the reader refuses lines after the end line.
void Recorder::add(RecordedInput input) {
  if (finished_) return;
  // Fed now, it reaches the next frame's start.
  input.frame = engine_.time().frameCount + 1;
  writer_.input(input);
}

void Recorder::heldChanged(touch::Control control, bool held) {
  add({.kind = RecordedInput::Kind::Held, .code = static_cast<int>(control), .flag = held});
}
void Recorder::stickSet(engine::Vec2 stick) { add({.kind = RecordedInput::Kind::Stick, .point = stick}); }
void Recorder::lookAdded(engine::Vec2 pixels) { add({.kind = RecordedInput::Kind::Look, .point = pixels}); }
void Recorder::pointerSet(bool down, engine::Vec2 position) {
  add({.kind = RecordedInput::Kind::Pointer, .flag = down, .point = position});
}
void Recorder::pointerEvent(Pointer kind, int pointerId, engine::Vec2 point) {
  using K = RecordedInput::Kind;
  K k = kind == Pointer::Down ? K::Down : kind == Pointer::Drag ? K::Drag : K::Up;
  add({.kind = k, .code = pointerId, .point = point});
}
void Recorder::textTyped(const std::string& text) { add({.kind = RecordedInput::Kind::Type, .text = text}); }
void Recorder::sizeSet(int width, int height) {
  // The height travels as a float in y and is cast back to int when the line is written; sizes up
  // to 65536, the reader's limit, are exact in a float.
  add({.kind = RecordedInput::Kind::Size, .code = width, .point = {0, static_cast<float>(height)}});
}
void Recorder::command(const std::string& line) { add({.kind = RecordedInput::Kind::Command, .text = line}); }

void Recorder::audioMoved(double before, double after) {
  float step = engine_.time().unscaledDeltaTime;
  // Compared exactly, with no tolerance: a clock that is not precisely the old one plus the step
  // is kept, so the replay can set that value instead of adding the step.
  if (after != before + static_cast<double>(step)) audioAfter_ = after;
}

void Recorder::endFrame(engine::Engine& engine) {
  if (finished_) return;
  float step = engine.time().unscaledDeltaTime;
  // A line is written only on a change: steps of 0.5, 0.5 and 0.25 give lines for the first and
  // third frames. The starting value of -1 makes the first frame write one.
  if (step != lastFrameTime_ || audioAfter_) {
    writer_.step({engine.time().frameCount, step, audioAfter_});
    lastFrameTime_ = step;
  }
  // Cleared each frame, or a later frame that moves by the plain step would be written with this
  // old clock.
  audioAfter_.reset();
  // Comes after the step line, because a kept hash pushes the gathered text to the file and takes
  // that line with it.
  FrameHashes::endFrame(engine);
  checkWrites();
}

void Recorder::kept(std::int64_t frame, std::uint64_t hash) { writer_.hash(frame, hash); }

void Recorder::finish() {
  if (finished_) return;
  // The final hash is taken and printed before the end line is written, and `finished_` is set
  // only afterwards. From then on `endFrame` and `add` return at once.
  writer_.end(engine_.time().frameCount, printFinal(engine_));
  checkWrites();
  finished_ = true;
  if (auto* controls = touch::controls(engine_)) controls->setListener(nullptr);
  engine::UiScreen::of(engine_).setListener(nullptr);
}

void Recorder::checkWrites() {
  // The flag keeps a failed writer to one log message, although this check runs after every
  // recorded frame.
  if (writer_.ok() || failureLogged_) return;
  failureLogged_ = true;
  engine_.log().info("Recording " + file_.string() + " could not be written; the run goes on unrecorded");
}

}  // namespace replay
