// Records a run as it is played (window, headless, script or autopilot): every input at the touch
// controls and the UI screen, each frame's time step and audio clock, and the state hashes.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>

#include "platform/engine/ui/UiScreen.h"
#include "platform/replay/FrameHashes.h"
#include "platform/replay/Recording.h"
#include "platform/touch/TouchControls.h"

namespace replay {

class Recorder final : public FrameHashes, touch::TouchInputListener, engine::UiInputListener {
 public:
  // Adds itself to the engine, listens to its controls, screen and audio, and writes the header at
  // once: call it before the first frame. Throws RecordingError when the file cannot be created.
  static Recorder& start(engine::Engine& engine, const std::filesystem::path& file, std::uint64_t seed,
                         std::uint64_t contentHash, std::ostream& out);

  Recorder(engine::Engine& engine, const std::filesystem::path& file, std::ostream& out);

  // A script line that acts on the game directly, done before the next frame.
  void command(const std::string& line);
  // Writes the end line, prints the final hash and stops listening.
  void finish();

  void endFrame(engine::Engine& engine) override;
  // The audio mix of the frame now running moved the clock from `before` to `after`.
  void audioMoved(double before, double after);

 private:
  void heldChanged(touch::Control control, bool held) override;
  void stickSet(engine::Vec2 stick) override;
  void lookAdded(engine::Vec2 pixels) override;
  void pointerSet(bool down, engine::Vec2 position) override;
  void pointerEvent(Pointer kind, int pointerId, engine::Vec2 point) override;
  void textTyped(const std::string& text) override;
  void sizeSet(int width, int height) override;

  void kept(std::int64_t frame, std::uint64_t hash) override;
  void add(RecordedInput input);
  void checkWrites();

  engine::Engine& engine_;
  std::filesystem::path file_;
  RecordingWriter writer_;
  float lastFrameTime_ = -1;
  std::optional<double> audioAfter_;  // this frame's clock after the mix, when it is not the plain step
  bool finished_ = false;
  bool failureLogged_ = false;
};

}  // namespace replay
