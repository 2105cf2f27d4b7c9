// The game on the desktop: the window, the frame drawn from the engine's scene and UI, the window's
// input routed to the UI and the touch controls, the sound device, screenshots.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/DrawStats.h"
#include "platform/desktop/GlyphAtlas.h"
#include "platform/desktop/Quality.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Component.h"

namespace desktop {

class FrameTarget;
class InputRouter;
class QuadBatch;
class SceneDrawer;
class UiDrawer;

struct PresenterOptions {
  WindowOptions window;
  bool audio = true;  // open the sound device (else the engine keeps its silent mixer)
  std::filesystem::path font = kDefaultFontFile;
  // The level every frame is drawn at, whatever the player stored; nullopt: the player's stored
  // choice, AUTO when there is none (a player's run). Benches, tests, screenshots and scripts pin one.
  std::optional<Quality> quality = Quality::High;
};

class Presenter {
 public:
  // Throws WindowError when the window or its GL context cannot be made, std::runtime_error when
  // the font or the shaders fail.
  Presenter(engine::Engine& engine, const PresenterOptions& options);
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  ~Presenter();

  // Handles the window's waiting events, between frames. Input goes to the game only with
  // `withInput`; closing the window flushes the stored settings and asks the engine to quit.
  void pollEvents(bool withInput = true);
  // Draws the engine's current state and shows it.
  void draw();
  // One frame of play: the first call draws the starting state; every later one handles the events,
  // steps the engine by the time since the last frame and draws. False once the window closed or the
  // game quit. While the window is hidden the game stands still.
  bool frame();
  // From now on every engine frame is drawn at its end: a script steps the engine itself.
  void drawEveryFrame();
  // The window's title, for a run that tells a watching person what it is doing.
  void setTitle(const std::string& title);

  // The last drawn frame: RGBA rows from the bottom up, and its size.
  void readFrame(std::vector<unsigned char>& rgba, int& width, int& height) const;
  // Saves the last drawn frame as a PNG; an error text, empty when saved.
  std::string screenshot(const std::filesystem::path& file) const;

  int width() const { return width_; }
  // The level chosen (AUTO included) and the one the last frame was drawn at.
  Quality quality() const { return chosen_; }
  Quality drawnQuality() const { return level_; }
  // Draws at `level` from the next frame on; stored for the player's next run unless pinned.
  void setQuality(Quality level);
  // The draw calls and triangles of the last frame.
  const DrawStats& stats() const { return stats_; }
  // The player is on keyboard and mouse, so the on-screen controls are not drawn.
  bool touchControlsHidden() const;
  int height() const { return height_; }
  // Window pixels per unit of the UI's layout: below 1 where the window is smaller than the
  // 1280 × 720 the screens are laid out for, so they shrink to fit instead of being cut off.
  float uiScale() const { return uiScale_; }
  // The size the UI is laid out in.
  int layoutWidth() const { return uiWidth_; }
  int layoutHeight() const { return uiHeight_; }

 private:
  class FrameHook;
  class QualityService;
  void resized();
  void applyCursorAndTyping();
  void flushSettings();
  // Away from play (a hidden tab, a phone held upright) or back.
  void standStill(bool still);

  // The sanitizer build: what the system's GL driver, X and D-Bus libraries keep past the window's
  // end is theirs, not a leak of the game's; leak checks on this thread pause while a window is open.
  struct LeakCheckPause {
    LeakCheckPause();
    ~LeakCheckPause();
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
  };

  engine::Engine& engine_;
  LeakCheckPause leakPause_;  // before the window: made first, gone last
  Window window_;
  std::unique_ptr<FrameTarget> frame_;
  std::unique_ptr<QuadBatch> batch_;
  std::unique_ptr<SceneDrawer> scene_;
  std::unique_ptr<UiDrawer> ui_;
  std::unique_ptr<InputRouter> input_;
  FrameHook* hook_ = nullptr;  // owned by the engine
  QualityService* qualityService_ = nullptr;  // owned by the engine
  std::unique_ptr<FrameTarget> sceneFrame_;  // the scene below the window's size, before its upscale
  Quality chosen_ = Quality::High, level_ = Quality::High;  // chosen, and drawn at (AUTO: its pick)
  bool pinned_ = true;
  AutoQuality auto_;
  int width_ = 1, height_ = 1;
  int uiWidth_ = 1, uiHeight_ = 1;  // the UI's layout size
  float uiScale_ = 1;
  bool closed_ = false, drawn_ = false, hasSound_ = false, hidden_ = false, upright_ = false;
  std::chrono::steady_clock::time_point lastFrame_;
  bool relativeMouse_ = false, typing_ = false;
  bool hintShown_ = false, hasControllers_ = false;
  double hintUntil_ = 0;  // unscaled engine time
  DrawStats stats_;
};

}  // namespace desktop
